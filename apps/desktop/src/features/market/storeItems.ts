// How the store tab picks, labels and prices its cards.

import { groupedNumber } from '../../lib/format';
import type { MarketFilter, MarketItem } from './marketTypes';

export const MARKET_FILTERS: ReadonlyArray<{ id: MarketFilter; label: string }> = [
  { id: 'all', label: 'Tüm Kozmetikler' },
  { id: 'weekly', label: '🔥 Haftalık Rotasyon (%20 İndirim)' },
  { id: 'avatar_frame', label: 'Avatar Çerçeveleri' },
  { id: 'nameplate', label: 'Rozet & İsim Efektleri' },
  { id: 'chat_bubble', label: 'Sohbet Balonları' },
  { id: 'server_boost', label: 'Sunucu Takviyesi' },
];

const VAULT_RARITY = 'vault_mythic';

function matchesFilter(item: MarketItem, filter: MarketFilter): boolean {
  switch (filter) {
    case 'all':
      return true;
    case 'weekly':
      return item.is_weekly_featured;
    case 'nameplate':
      // Badges and name plates share one chip.
      return item.category === 'badge' || item.category === 'nameplate';
    default:
      return item.category === filter;
  }
}

/** The grid in the service's order; vault items are bought through the vault card only. */
export function storeGridItems(items: readonly MarketItem[], filter: MarketFilter): MarketItem[] {
  return items.filter((item) => item.rarity !== VAULT_RARITY && matchesFilter(item, filter));
}

export function ownedItems(items: readonly MarketItem[]): MarketItem[] {
  return items.filter((item) => item.owned);
}

export type RarityTone = 'fuchsia' | 'amber' | 'rose' | 'indigo';

export interface RarityBadge {
  text: string;
  tone: RarityTone;
}

function rarityTone(rarity: string): { text: string; tone: RarityTone } {
  switch (rarity) {
    case VAULT_RARITY:
      return { text: 'EFSANEVİ KASA • ÇOK NADİR', tone: 'fuchsia' };
    case 'mythic':
      return { text: 'MİSTİK', tone: 'amber' };
    case 'legendary':
      return { text: 'EFSANEVİ', tone: 'rose' };
    default:
      return { text: 'DESTANSI', tone: 'indigo' };
  }
}

/** A weekly item keeps its rarity's colour but says it is in the rotation. */
export function rarityBadge(item: MarketItem): RarityBadge {
  const badge = rarityTone(item.rarity);
  return item.is_weekly_featured ? { text: '🔥 HAFTALIK -%20', tone: badge.tone } : badge;
}

export interface PriceLine {
  /** The old price, bare (no grouping), shown struck through; only for a weekly item that has one. */
  struck: string | null;
  current: string;
}

export function priceLine(item: MarketItem): PriceLine {
  const original = item.original_price_kurus;
  const struck = item.is_weekly_featured && typeof original === 'number' ? `💎 ${original}` : null;
  return { struck, current: `💎 ${groupedNumber(item.price_kurus)}` };
}

/** Server boosts can be bought again, so they never turn into an equip switch. */
export function isEquippable(item: MarketItem): boolean {
  return item.owned && item.category !== 'server_boost';
}
