// Colour classes of the console's tones, spelled out so the stylesheet generator sees every class.

import type { Tone } from './staffDisplay';

export const TONE_TEXT: Record<Tone, string> = {
  amber: 'text-warn',
  emerald: 'text-live',
  rose: 'text-danger',
};

export const TONE_PILL: Record<Tone, string> = {
  amber: 'bg-amber-500/15 text-warn ring-1 ring-amber-400/40',
  emerald: 'bg-live-soft text-live ring-1 ring-emerald-400/40',
  rose: 'bg-rose-500/15 text-danger ring-1 ring-rose-400/40',
};
