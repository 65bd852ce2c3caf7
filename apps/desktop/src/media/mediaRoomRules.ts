// Pure rules of the media room: volumes, screen-share sizes, device names and fallbacks, the
// Bluetooth warning, microphone levels and when the microphone is open. Kept apart from the engine so
// each rule can be checked without a room, an audio graph or a browser.

import type { VideoLimits } from '../api/records';

export type VideoCodecName = 'vp8' | 'h264' | 'vp9' | 'av1' | 'h265';

export interface AudioDeviceEntry {
  deviceId: string;
  label: string;
  kind: 'audioinput' | 'audiooutput';
}

export interface ScreenShareRequest {
  height?: number;
  fps?: number;
  includeSystemAudio?: boolean;
}

export interface ScreenShareSize {
  width: number;
  height: number;
  fps: number;
  includeSystemAudio: boolean;
  label: string;
}

/** Stored volumes are whole percents from 0 to 200. */
export function clampVolume(percent: number): number {
  if (!Number.isFinite(percent)) return 100;
  return Math.min(200, Math.max(0, Math.round(percent)));
}

/**
 * One rule decides whether the microphone is open: never while muted, and in push-to-talk mode only
 * while the key is held. The key never opens a muted microphone.
 */
export function microphoneOpen(muted: boolean, pttMode: boolean, pttPressed: boolean): boolean {
  return !muted && (!pttMode || pttPressed);
}

export type MicrophoneFailure = 'missing' | 'refused' | 'busy';

/** Errors of opening a microphone by name, as browsers (and the media library) raise them. */
const MICROPHONE_FAILURES: Record<string, MicrophoneFailure> = {
  NotFoundError: 'missing',
  DevicesNotFoundError: 'missing',
  OverconstrainedError: 'missing',
  ConstraintNotSatisfiedError: 'missing',
  DeviceUnsupportedError: 'missing',
  NotAllowedError: 'refused',
  PermissionDeniedError: 'refused',
  SecurityError: 'refused',
  NotReadableError: 'busy',
  TrackStartError: 'busy',
  AbortError: 'busy',
};

/** Why a microphone could not be opened, or null when the error is not about the device. */
export function microphoneFailure(error: unknown): MicrophoneFailure | null {
  if (typeof error !== 'object' || error === null) return null;
  const name = (error as { name?: unknown }).name;
  return typeof name === 'string' ? (MICROPHONE_FAILURES[name] ?? null) : null;
}

/** A request capped by the room token's limits; the label reads like "1080p60". */
export function screenShareSize(limits: VideoLimits, request: ScreenShareRequest = {}): ScreenShareSize {
  const height = Math.min(request.height ?? limits.max_height, limits.max_height);
  const fps = Math.min(request.fps ?? limits.max_fps, limits.max_fps);
  return {
    width: Math.round((16 * height) / 9),
    height,
    fps,
    includeSystemAudio: request.includeSystemAudio ?? true,
    label: `${height}p${fps}`,
  };
}

export const KNOWN_VIDEO_CODECS: readonly VideoCodecName[] = ['vp8', 'h264', 'vp9', 'av1', 'h265'];

/** The token's first preferred codec, else H.264. */
export function preferredVideoCodec(limits: VideoLimits | undefined): VideoCodecName {
  const first = limits?.preferred_codecs?.[0]?.toLowerCase();
  return KNOWN_VIDEO_CODECS.find((codec) => codec === first) ?? 'h264';
}

/** Codecs that carry a camera's layers inside one stream, which needs the engine's scalability modes. */
const LAYERED_CODECS: readonly VideoCodecName[] = ['vp9', 'av1'];

export interface CameraPublishing {
  videoCodec: VideoCodecName;
  simulcast: boolean;
}

/** What the engine can do with a camera: the codecs it encodes, and whether it sends a video's layers in one stream. */
export interface CameraEncoding {
  codecs: readonly VideoCodecName[];
  layersInOneStream: boolean;
}

/**
 * How the camera goes out, so a small tile gets a small layer: in the first of the token's codecs
 * (in its order; H.264 when it names none) that the engine encodes in layers, else VP8, which every
 * engine has. A layered codec needs layers in one stream: an engine without them (the desktop host's,
 * Chromium 102) would send it as a single full-size stream, so it takes the next codec instead, as
 * simulcast encodings the media server chooses from. The service's order puts H.264 there before VP8,
 * which also costs the host far less: its VP8 encoder works a 720-line layer with three threads that
 * spin while they wait for each other, more the busier the machine, where H.264 encodes on one.
 */
export function cameraPublishing(limits: VideoLimits | undefined, engine: CameraEncoding): CameraPublishing {
  const known = (limits?.preferred_codecs ?? []).map((name) => KNOWN_VIDEO_CODECS.find((codec) => codec === name.toLowerCase())).filter((codec) => codec !== undefined);
  const wanted: readonly VideoCodecName[] = known.length > 0 ? known : ['h264'];
  const usable = wanted.find((codec) => engine.codecs.includes(codec) && (engine.layersInOneStream || !LAYERED_CODECS.includes(codec)));
  return { videoCodec: usable ?? 'vp8', simulcast: true };
}

/**
 * The browser's audio devices in its order; unlabelled ones (before a permission) are named by their
 * position in the combined list.
 */
export function labelAudioDevices(devices: readonly MediaDeviceInfo[]): AudioDeviceEntry[] {
  return devices
    .filter((d): d is MediaDeviceInfo & { kind: AudioDeviceEntry['kind'] } => d.kind === 'audioinput' || d.kind === 'audiooutput')
    .map((d, index) => ({
      deviceId: d.deviceId,
      kind: d.kind,
      label: d.label || `${d.kind === 'audioinput' ? 'Mikrofon ' : 'Hoparlör / Kulaklık '}${index + 1}`,
    }));
}

const HANDS_FREE_MARKS = ['hands-free', 'ag audio', 'headset earphone'];

export function bluetoothHandsFreeWarning(devices: readonly AudioDeviceEntry[]): string | null {
  const device = devices.find((d) => HANDS_FREE_MARKS.some((mark) => d.label.toLowerCase().includes(mark)));
  if (!device) return null;
  return (
    'Bluetooth kulaklığınız düşük kaliteli "Hands-Free" modunda görünüyor (' +
    device.label +
    '). Oyun ve müzik sesinin bozulmaması için çıkış cihazını "Stereo / Headphones" olarak seçebilir veya harici mikrofon kullanabilirsiniz.'
  );
}

/**
 * The device a room should use: the preferred one while it is plugged in, else the first of its kind
 * (the system default comes first), so an unplugged choice falls back instead of leaving the room
 * without a microphone or speaker. Null when there is no device of that kind.
 */
export function deviceToUse(kind: AudioDeviceEntry['kind'], preferred: string | undefined, devices: readonly AudioDeviceEntry[]): string | null {
  const ofKind = devices.filter((d) => d.kind === kind);
  if (preferred && ofKind.some((d) => d.deviceId === preferred)) return preferred;
  return ofKind[0]?.deviceId ?? null;
}

/** The microphone test's level: 0 for silence, 100 for a full-scale square wave. */
export function micTestLevel(samples: Uint8Array): number {
  if (samples.length === 0) return 0;
  let sum = 0;
  for (const byte of samples) {
    const value = (byte - 128) / 128;
    sum += value * value;
  }
  return Math.min(100, Math.round(320 * Math.sqrt(sum / samples.length)));
}

export interface DuckingInput {
  deafened: boolean;
  ducking: boolean;
  priorityIdentity: string | null;
  /** Whether the priority speaker is in the room and speaking now. */
  prioritySpeaking: boolean;
}

/** The playback gain of one participant from its volume, deafening and ducking. */
export function playbackGain(identity: string, volumePercent: number, input: DuckingInput): number {
  if (input.deafened) return 0;
  const gain = volumePercent / 100;
  if (!input.ducking || !input.priorityIdentity || !input.prioritySpeaking || identity === input.priorityIdentity) return gain;
  return 0.35 * gain;
}
