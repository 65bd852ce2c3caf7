// What a room's clients share over the gateway's "room.collab" messages, checked before use: another
// client's message may carry anything, and nothing unchecked reaches the embed address, the board
// or the game.

import type { RecordId } from '../../api/records';

export type SoundboardPad = 'gg' | 'horn' | 'alert' | 'clap';

export const SOUNDBOARD_PADS: readonly { id: SoundboardPad; label: string }[] = [
  { id: 'gg', label: '🏆 GG Zafer' },
  { id: 'horn', label: '📣 Korna' },
  { id: 'alert', label: '⚠️ Taktik Uyarı' },
  { id: 'clap', label: '👏 Alkış' },
];

export const DEFAULT_VIDEO_ID = 'jfKfPfyJRdk';
export const STROKE_COLOR = '#38bdf8';

const VIDEO_ID = /^[A-Za-z0-9_-]{11}$/;
const COLOR = /^#[0-9a-fA-F]{6}$/;
const SHORT_LINK_HOST = 'youtu.be';
const XOX_MARKS = new Set(['X', 'O', '']);

/** The room a voice-room message names: the voice channel, else the call's conversation, else a fallback. */
export function voiceRoomId(voice: { channelId: RecordId | null; conversationId: RecordId | null }, fallback: string): string {
  return voice.channelId ?? voice.conversationId ?? fallback;
}

export const isVideoId = (value: unknown): value is string => typeof value === 'string' && VIDEO_ID.test(value);

/** The video service's embedded player for a checked id. */
export const embedAddress = (videoId: string) =>
  `https://www.youtube.com/embed/${encodeURIComponent(videoId)}?playsinline=1&rel=0&modestbranding=1`;

export const watchAddress = (videoId: string) => `https://www.youtube.com/watch?v=${encodeURIComponent(videoId)}`;

/**
 * A video id from what the user pasted: the id itself, a short link, a "?v=" link, or an embed, shorts
 * or live link. Only ids of the service's own form are taken, since they go into the player's address.
 */
export function extractVideoId(text: string): string | null {
  const trimmed = text.trim();
  if (VIDEO_ID.test(trimmed)) return trimmed;
  let url: URL;
  try {
    url = new URL(trimmed);
  } catch {
    return null;
  }
  const segments = url.pathname.split('/').filter(Boolean);
  let candidate: string | null | undefined;
  if (url.hostname.includes(SHORT_LINK_HOST)) candidate = segments[0];
  else if (url.searchParams.get('v')) candidate = url.searchParams.get('v');
  else {
    const at = segments.findIndex((s) => s === 'embed' || s === 'shorts' || s === 'live');
    candidate = at >= 0 ? segments[at + 1] : null;
  }
  return isVideoId(candidate) ? candidate : null;
}

export interface Stroke {
  x1: number;
  y1: number;
  x2: number;
  y2: number;
  color: string;
}

const finite = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
const record = (value: unknown): Record<string, unknown> | null =>
  typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null;

/** A board segment: four finite numbers and a "#rrggbb" colour (the default colour when none is given). */
export function parseStroke(payload: unknown): Stroke | null {
  const p = record(payload);
  if (!p || !finite(p.x1) || !finite(p.y1) || !finite(p.x2) || !finite(p.y2)) return null;
  const color = p.color === undefined ? STROKE_COLOR : p.color;
  if (typeof color !== 'string' || !COLOR.test(color)) return null;
  return { x1: p.x1, y1: p.y1, x2: p.x2, y2: p.y2, color };
}

export interface XoxState {
  cells: string[];
  xIsNext: boolean;
}

/** A tic-tac-toe state: exactly nine cells of "X", "O" or "", and a real boolean for the side to move. */
export function parseXox(payload: unknown): XoxState | null {
  const p = record(payload);
  if (!p || !Array.isArray(p.cells) || p.cells.length !== 9 || typeof p.xIsNext !== 'boolean') return null;
  if (!p.cells.every((cell) => typeof cell === 'string' && XOX_MARKS.has(cell))) return null;
  return { cells: [...(p.cells as string[])], xIsNext: p.xIsNext };
}

/** A watch-together video id, only of the service's own form. */
export function parseWatchSync(payload: unknown): string | null {
  const id = record(payload)?.ytId;
  return isVideoId(id) ? id : null;
}

/** A laser point in percent of the tile: finite, clamped to 0–100, a missing coordinate at the middle. */
export function parseLaser(payload: unknown): { x: number; y: number } | null {
  const p = record(payload);
  if (!p) return null;
  const coordinate = (value: unknown) => (value === undefined ? 50 : finite(value) ? Math.min(100, Math.max(0, value)) : null);
  const x = coordinate(p.x);
  const y = coordinate(p.y);
  return x === null || y === null ? null : { x, y };
}

export function parseSoundboardPad(payload: unknown): SoundboardPad | null {
  const pad = record(payload)?.pad;
  return SOUNDBOARD_PADS.some((p) => p.id === pad) ? (pad as SoundboardPad) : null;
}

/** A whole percent of a length, for the laser pointer. */
export const percentOf = (offset: number, length: number) => (length > 0 ? Math.round((offset / length) * 100) : 50);

export interface TriviaQuestion {
  q: string;
  opts: [string, string, string, string];
  ans: number;
}

export const TRIVIA_QUESTIONS: readonly TriviaQuestion[] = [
  { q: "Valorant'ta Spike'ın patlama süresi kaç saniyedir?", opts: ['35 sn', '40 sn', '45 sn', '50 sn'], ans: 2 },
  { q: "Counter-Strike'ta AK-47 tam zırhlı kafaya kaç vuruşta öldürür?", opts: ['Tek vuruş', '2 vuruş', '3 vuruş', 'Mesafeye bağlı'], ans: 0 },
  { q: "League of Legends'ta Baron Nashor ilk kez kaçıncı dakikada doğar?", opts: ['15:00', '20:00', '25:00', '14:00'], ans: 1 },
];

export const RADIO_NOTES = [261.63, 329.63, 392, 493.88, 392, 329.63] as const;

/** The radio's peak gain for a volume in percent. */
export const radioPeak = (volumePercent: number) => (volumePercent / 100) * 0.05;
