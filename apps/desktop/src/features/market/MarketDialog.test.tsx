import { beforeEach, describe, expect, it, vi } from 'vitest';
import { renderUi, settle } from '../../testing';
import type { MarketCatalog } from './marketTypes';
import { marketItem } from './testItems';

const services = vi.hoisted(() => ({
  getMarketCatalog: vi.fn(),
  listMarketOrders: vi.fn(),
  equipInventoryItem: vi.fn(),
  marketCheckout: vi.fn(),
  newPurchaseKey: vi.fn(() => 'k'),
  upsertUserCosmetics: vi.fn(),
  setModal: vi.fn(),
  showToast: vi.fn(),
}));
vi.mock('./marketServices', async (original) => ({ ...(await original<object>()), marketServices: services }));

const { MarketDialog } = await import('./MarketDialog');

const catalog: MarketCatalog = {
  items: [
    marketItem({ id: 'boost', category: 'server_boost', title: 'Sunucu Takviyesi', price_kurus: 3000, owned: true }),
    marketItem({ id: 'vault', rarity: 'vault_mythic', title: 'Kasa Çerçevesi', owned: true, equipped: true }),
  ],
  my_cosmetics: { user_id: 'u1' } as MarketCatalog['my_cosmetics'],
};

async function open() {
  const ui = renderUi(<MarketDialog onRefreshMe={async () => undefined} onClose={vi.fn()} />);
  await settle();
  return ui;
}

beforeEach(() => {
  Object.values(services).forEach((fn) => fn.mockClear());
  services.getMarketCatalog.mockResolvedValue(catalog);
  services.listMarketOrders.mockResolvedValue([]);
});

describe('market dialog', () => {
  it('reads a missing balance as 0 and counts owned items, vault items included', async () => {
    const ui = await open();
    expect(ui.find('[data-part="wallet"] span')?.textContent).toBe('💎 0 T-Kristal');
    expect(ui.texts('[role="tab"]')).toEqual(['🔥 Vitrin & Efsanevi Kasa', 'Envanterim (2)', '💎 T-Kristal Nasıl Kazanılır?', 'Kristal Geçmişim (0)']);
  });

  it('an owned server boost can be bought again; the vault item shows only in the inventory', async () => {
    const ui = await open();
    expect(ui.findAll('[data-part="store-grid"] [data-item]').map((e) => e.dataset.item)).toEqual(['boost']);
    expect(ui.find('[data-item="boost"] button')?.textContent).toBe('💎 3.000 ile Al');
    ui.click('[data-tab="inventory"]');
    expect(ui.texts('li[data-item] button')).toEqual(['Kuşan', 'Çıkar']);
  });

  it('opens the checkout as a gift from the gift button, and the quests from the wallet', async () => {
    const ui = await open();
    ui.click('[data-item="boost"] button[aria-label="Arkadaşına Hediye Gönder"]');
    expect(ui.find('[data-part="checkout"] [role="switch"]')?.getAttribute('aria-checked')).toBe('true');
    expect(ui.find('[data-part="checkout"] h3')?.textContent).toBe('T-Kristal Harcama Onayı — Sunucu Takviyesi');
    ui.click('[data-part="wallet"]');
    expect(services.setModal).toHaveBeenCalledWith('quests');
  });
});
