// Colour classes of the rarity tones, spelled out so the stylesheet generator sees every class.

import type { RarityTone } from './storeItems';

export const RARITY_PILL: Record<RarityTone, string> = {
  fuchsia: 'bg-fuchsia-500/15 text-fuchsia-600 twilight:text-fuchsia-300 ring-1 ring-fuchsia-400/40',
  amber: 'bg-amber-500/15 text-amber-600 twilight:text-amber-300 ring-1 ring-amber-400/40',
  rose: 'bg-rose-500/15 text-rose-600 twilight:text-rose-400 ring-1 ring-rose-400/40',
  indigo: 'bg-indigo-500/15 text-indigo-500 twilight:text-indigo-300 ring-1 ring-indigo-400/40',
};
