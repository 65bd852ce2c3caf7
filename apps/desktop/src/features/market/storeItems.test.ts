import { describe, expect, it } from 'vitest';
import type { MarketFilter, MarketItem } from './marketTypes';
import { isEquippable, priceLine, rarityBadge, storeGridItems } from './storeItems';
import { vaultOffer, vaultStockPill } from './vaultOffer';
import { marketItem } from '../../testing/testItems';

const items: MarketItem[] = [
  marketItem({ id: 'frame', category: 'avatar_frame' }),
  marketItem({ id: 'vault', category: 'avatar_frame', rarity: 'vault_mythic' }),
  marketItem({ id: 'badge', category: 'badge', is_weekly_featured: true }),
  marketItem({ id: 'plate', category: 'nameplate' }),
  marketItem({ id: 'bubble', category: 'chat_bubble' }),
  marketItem({ id: 'boost', category: 'server_boost', is_weekly_featured: true }),
];

describe('store grid', () => {
  it.each<[MarketFilter, string[]]>([
    ['all', ['frame', 'badge', 'plate', 'bubble', 'boost']],
    ['weekly', ['badge', 'boost']],
    ['avatar_frame', ['frame']],
    ['nameplate', ['badge', 'plate']],
    ['chat_bubble', ['bubble']],
    ['server_boost', ['boost']],
  ])('filter %s keeps the service order and never shows a vault item', (filter, ids) => {
    expect(storeGridItems(items, filter).map((i) => i.id)).toEqual(ids);
  });

  it('a filter with nothing to show gives an empty grid', () => {
    expect(storeGridItems([items[0]], 'chat_bubble')).toEqual([]);
  });

  it('an owned server boost can be bought again instead of equipped', () => {
    expect(isEquippable(marketItem({ category: 'server_boost', owned: true }))).toBe(false);
    expect(isEquippable(marketItem({ category: 'avatar_frame', owned: true }))).toBe(true);
    expect(isEquippable(marketItem({ category: 'avatar_frame', owned: false }))).toBe(false);
  });
});

describe('card labels', () => {
  it.each([
    ['vault_mythic', false, 'EFSANEVİ KASA • ÇOK NADİR', 'fuchsia'],
    ['mythic', false, 'MİSTİK', 'amber'],
    ['legendary', false, 'EFSANEVİ', 'rose'],
    ['epic', false, 'DESTANSI', 'indigo'],
    ['unknown', false, 'DESTANSI', 'indigo'],
    ['legendary', true, '🔥 HAFTALIK -%20', 'rose'],
  ])('rarity %s (weekly %s) shows %j in %s', (rarity, weekly, text, tone) => {
    expect(rarityBadge(marketItem({ rarity, is_weekly_featured: weekly }))).toEqual({ text, tone });
  });

  it.each([
    [{ price_kurus: 1200, original_price_kurus: 1500, is_weekly_featured: true }, { struck: '💎 1500', current: '💎 1.200' }],
    [{ price_kurus: 1200, original_price_kurus: 1500, is_weekly_featured: false }, { struck: null, current: '💎 1.200' }],
    [{ price_kurus: 1200, original_price_kurus: null, is_weekly_featured: true }, { struck: null, current: '💎 1.200' }],
  ])('price line of %j', (fields, line) => {
    expect(priceLine(marketItem(fields))).toEqual(line);
  });
});

describe('vault card', () => {
  const featured = marketItem({ id: 'v', rarity: 'vault_mythic' });
  const vault = { featured_item: featured, stock_remaining: 3, stock_total: 7, min_level_required: 10, is_open: true, closes_in_seconds: 90_000, opens_in_seconds: 3_600 };

  it.each([
    [{}, { state: 'buy', buttonText: '🔥 Kasadan Hemen Al (1 gün 1 saat Kaldı)' }],
    [{ stock_remaining: 0 }, { state: 'sold-out', text: '❌ Bu Dönemin 7/7 Stoğu Tükendi!' }],
    [{ stock_remaining: 0, is_open: false }, { state: 'sold-out', text: '❌ Bu Dönemin 7/7 Stoğu Tükendi!' }],
    [{ is_open: false }, { state: 'closed', text: '🔒 Kasa Açılışına: 1 saat 0 dk' }],
  ])('%j', (change, expected) => {
    expect(vaultOffer({ ...vault, ...change })).toMatchObject({ ...expected, item: featured });
  });

  it('shows no card without a vault or without its featured item', () => {
    expect(vaultOffer(undefined)).toBeNull();
    expect(vaultOffer({ ...vault, featured_item: null })).toBeNull();
  });

  it('the stock pill names both counts', () => {
    expect(vaultStockPill({ ...vault, stock_remaining: 0 })).toBe('🌌 Efsanevi Kasa (3-4 Haftada Bir Açılır • Küresel Stok: 0/7)');
  });
});
