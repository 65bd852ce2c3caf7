import { STORAGE_KEYS } from '../lib/storageKeys';
import type { PinDigest } from './appPin';

export const THEME_IDS = ['cloud', 'sky', 'lavender', 'sand', 'twilight'] as const;
export type ThemeId = (typeof THEME_IDS)[number];
export const DEFAULT_THEME: ThemeId = 'cloud';

export type ChatStyle = 'bubbles' | 'stream';

export const COLORBLIND_MODES = ['none', 'protanopia', 'high-contrast'] as const;
export type ColorblindMode = (typeof COLORBLIND_MODES)[number];

/**
 * The zoom steps the settings and the zoom keys offer, up to twice the text size; a stored value
 * outside their span is not trusted.
 */
export const ZOOM_OPTIONS = [85, 95, 100, 110, 120, 130, 150, 175, 200] as const;
export const DEFAULT_ZOOM_PERCENT = 100;

/** The preferences that outlive the page, with the values they take in the store. */
export interface PersistedPrefs {
  theme: string;
  chatStyle: ChatStyle;
  uiZoomPercent: number;
  uiCompact: boolean;
  uiLang: string;
  colorblindMode: string;
  /** A PIN digest, or a PIN in clear left by an older install until its next unlock. */
  appPinHash: PinDigest | string | null;
}

interface PersistedField<V> {
  readonly key: string;
  /** The store's value from the stored text (null when the key is absent). */
  load(stored: string | null): V;
  /** The text to store, or null to remove the key. */
  save(value: V): string | null;
}

export function loadThemeId(stored: string | null): ThemeId {
  return (THEME_IDS as readonly string[]).includes(stored ?? '') ? (stored as ThemeId) : DEFAULT_THEME;
}

function loadZoom(stored: string | null): number {
  if (stored === null || stored.trim() === '') return DEFAULT_ZOOM_PERCENT;
  const zoom = Number(stored);
  const lowest = ZOOM_OPTIONS[0];
  const highest = ZOOM_OPTIONS[ZOOM_OPTIONS.length - 1];
  return Number.isFinite(zoom) && zoom >= lowest && zoom <= highest ? zoom : DEFAULT_ZOOM_PERCENT;
}

const textOr = (fallback: string) => (stored: string | null) => (stored ? stored : fallback);

/** Which store field is kept in browser storage, under which key, and how it reads back. */
export const PERSISTED_PREFS: { readonly [F in keyof PersistedPrefs]: PersistedField<PersistedPrefs[F]> } = {
  theme: { key: STORAGE_KEYS.theme, load: loadThemeId, save: (v) => v },
  chatStyle: { key: STORAGE_KEYS.chatStyle, load: (s) => (s === 'stream' ? 'stream' : 'bubbles'), save: (v) => v },
  uiZoomPercent: { key: STORAGE_KEYS.zoom, load: loadZoom, save: (v) => String(v) },
  uiCompact: { key: STORAGE_KEYS.compact, load: (s) => s === '1', save: (v) => (v ? '1' : '0') },
  uiLang: { key: STORAGE_KEYS.lang, load: textOr('tr'), save: (v) => v },
  colorblindMode: { key: STORAGE_KEYS.colorblind, load: textOr('none'), save: (v) => v },
  appPinHash: { key: STORAGE_KEYS.appPin, load: (s) => (s ? s : null), save: (v) => (v ? v : null) },
};

function readKey(storage: Storage | null, key: string): string | null {
  try {
    return storage?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

export function loadPersistedPrefs(storage: Storage | null): PersistedPrefs {
  const load = <F extends keyof PersistedPrefs>(field: F): PersistedPrefs[F] =>
    PERSISTED_PREFS[field].load(readKey(storage, PERSISTED_PREFS[field].key));
  return {
    theme: load('theme'),
    chatStyle: load('chatStyle'),
    uiZoomPercent: load('uiZoomPercent'),
    uiCompact: load('uiCompact'),
    uiLang: load('uiLang'),
    colorblindMode: load('colorblindMode'),
    appPinHash: load('appPinHash'),
  };
}

/**
 * Writes one preference. Storage that refuses (full, or switched off by the user) costs only the
 * memory of the choice across restarts; the running interface still takes the new value.
 */
export function savePersistedPref<F extends keyof PersistedPrefs>(
  storage: Storage | null,
  field: F,
  value: PersistedPrefs[F],
): void {
  const { key, save } = PERSISTED_PREFS[field];
  const text = save(value);
  try {
    if (text === null) storage?.removeItem(key);
    else storage?.setItem(key, text);
  } catch {
    // See above: the state changes all the same.
  }
}

