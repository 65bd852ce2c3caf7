import type { MarketItem } from '../features/market/marketTypes';

/** A market item for tests: an unowned epic frame unless the fields say otherwise. */
export function marketItem(fields: Partial<MarketItem> = {}): MarketItem {
  return {
    id: 'item',
    category: 'avatar_frame',
    title: 'Siber Neon Çerçeve',
    description: 'Avatarının etrafında parlayan neon halka',
    icon_emoji: '💠',
    css_variant: 'cyber-neon',
    rarity: 'epic',
    price_kurus: 1500,
    original_price_kurus: null,
    is_weekly_featured: false,
    owned: false,
    equipped: false,
    ...fields,
  };
}
