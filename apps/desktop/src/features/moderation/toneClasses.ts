// Colour classes of the console's tones, spelled out so the stylesheet generator sees every class.

import type { Tone } from './staffDisplay';

export const TONE_TEXT: Record<Tone, string> = {
  amber: 'text-amber-600 twilight:text-amber-300',
  emerald: 'text-live',
  rose: 'text-rose-600 twilight:text-rose-400',
};

export const TONE_PILL: Record<Tone, string> = {
  amber: 'bg-amber-500/15 text-amber-600 twilight:text-amber-300 ring-1 ring-amber-400/40',
  emerald: 'bg-emerald-500/15 text-live ring-1 ring-emerald-400/40',
  rose: 'bg-rose-500/15 text-rose-600 twilight:text-rose-400 ring-1 ring-rose-400/40',
};
