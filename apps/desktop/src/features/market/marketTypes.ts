// What the market screens read from the service, and the dialog's own small values.

import type { MarketItem } from '../../api/endpoints';

// Decoded where they enter; the decoders own the shapes.
export type { MarketCatalog, MarketCategory, MarketItem, MarketOrder, MarketRarity, MythicVault } from '../../api/endpoints';

export type MarketTab = 'store' | 'inventory' | 'wallet' | 'orders';

export type MarketFilter = 'all' | 'weekly' | 'avatar_frame' | 'nameplate' | 'chat_bubble' | 'server_boost';

/** What the checkout panel buys: an item for the user or, with the gift switch, for a friend. */
export interface CheckoutTarget {
  kind: 'item';
  item: MarketItem;
  title: string;
  priceKurus: number;
  isGiftDefault: boolean;
}
