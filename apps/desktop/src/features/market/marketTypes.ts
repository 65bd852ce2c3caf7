// What the market screens read from the service, and the dialog's own small values.

import type { CosmeticsRecord, RecordId, Timestamp } from '../../api/records';

export type MarketCategory = 'avatar_frame' | 'badge' | 'nameplate' | 'chat_bubble' | 'server_boost';

export type MarketRarity = 'epic' | 'legendary' | 'mythic' | 'vault_mythic';

export interface MarketItem {
  id: RecordId;
  category: MarketCategory | (string & {});
  title: string;
  description: string;
  icon_emoji: string;
  /** A frame variant, a name-plate class without its "t-" prefix, or a badge's own text. */
  css_variant: string;
  rarity: MarketRarity | (string & {});
  /** Whole crystals; the discounted price while the item is in the weekly rotation. */
  price_kurus: number;
  original_price_kurus?: number | null;
  is_weekly_featured: boolean;
  owned: boolean;
  equipped: boolean;
  /** Only in the administration summary: 1 means on sale. */
  is_active?: number;
}

/** The limited vault offer: a stock shared by every user for the current opening. */
export interface MythicVault {
  featured_item?: MarketItem | null;
  stock_remaining: number;
  stock_total: number;
  min_level_required: number;
  is_open: boolean;
  closes_in_seconds: number;
  opens_in_seconds: number;
}

export interface MarketCatalog {
  items: MarketItem[];
  my_cosmetics: CosmeticsRecord;
  wallet_balance_kurus?: number | null;
  mythic_vault?: MythicVault | null;
  weekly_reset_seconds?: number | null;
}

export interface MarketOrder {
  id: RecordId;
  order_no: string;
  item_title: string;
  is_gift: boolean;
  recipient_username?: string | null;
  created_at: Timestamp;
  amount_kurus: number;
}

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
