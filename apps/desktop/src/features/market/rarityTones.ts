// Colour classes of the rarity tones, spelled out so the stylesheet generator sees every class.

import type { RarityTone } from './storeItems';

export const RARITY_PILL: Record<RarityTone, string> = {
  fuchsia: 'bg-fuchsia-500/15 text-fuchsia-800 twilight:text-fuchsia-300 ring-1 ring-fuchsia-400/40',
  amber: 'bg-amber-500/15 text-warn ring-1 ring-amber-400/40',
  rose: 'bg-rose-500/15 text-danger ring-1 ring-rose-400/40',
  indigo: 'bg-indigo-500/15 text-info ring-1 ring-indigo-400/40',
};
