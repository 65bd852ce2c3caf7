import { act } from 'preact/test-utils';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeEndpoints, fieldsWithoutName, makeStore, namesHidingText, renderUi, repeatedButtonNames, settle, untiedTabs } from '../../testing';
import { createMarketActions } from './marketActions';
import { MarketActionsContext } from './marketContext';
import { MarketDialog } from './MarketDialog';
import type { MarketCatalog } from './marketTypes';
import { marketItem } from '../../testing/testItems';

const catalog: MarketCatalog = {
  items: [
    marketItem({ id: 'boost', category: 'server_boost', title: 'Sunucu Takviyesi', price_kurus: 3000, owned: true }),
    marketItem({ id: 'vault', rarity: 'vault_mythic', title: 'Kasa Çerçevesi', owned: true, equipped: true }),
    marketItem({ id: 'neon', category: 'avatar_frame', title: 'Siber Neon Çerçeve', price_kurus: 3000 }),
  ],
  my_cosmetics: { user_id: 'u1' } as MarketCatalog['my_cosmetics'],
};

let store: ReturnType<typeof makeStore>;

async function open() {
  const api = fakeEndpoints({ getMarketCatalog: async () => catalog, listMarketOrders: async () => [] });
  const actions = createMarketActions({ api, store: store.store, newPurchaseKey: () => 'k' });
  const ui = renderUi(
    <MarketActionsContext.Provider value={actions}>
      <MarketDialog onRefreshMe={async () => undefined} onClose={vi.fn()} />
    </MarketActionsContext.Provider>,
  );
  await settle();
  return ui;
}

beforeEach(() => {
  store = makeStore();
});

describe('market dialog', () => {
  it('reads a missing balance as 0 and counts owned items, vault items included', async () => {
    const ui = await open();
    expect(ui.find('[data-part="wallet"] span')?.textContent).toBe('💎 0 T-Kristal');
    expect(ui.texts('[role="tab"]')).toEqual(['🔥 Vitrin & Efsanevi Kasa', 'Envanterim (2)', '💎 T-Kristal Nasıl Kazanılır?', 'Kristal Geçmişim (0)']);
  });

  it('an owned server boost can be bought again; the vault item shows only in the inventory', async () => {
    const ui = await open();
    expect(ui.findAll('[data-part="store-grid"] [data-item]').map((e) => e.dataset.item)).toEqual(['boost', 'neon']);
    expect(ui.find('[data-item="boost"] button')?.textContent).toBe('💎 3.000 ile Al');
    ui.click('[data-tab="inventory"]');
    expect(ui.texts('li[data-item] button')).toEqual(['Kuşan', 'Çıkar']);
  });

  it('opens the checkout as a gift from the gift button, with named fields, and the quests from the wallet', async () => {
    const ui = await open();
    ui.click('[data-item="boost"] button[aria-label="Arkadaşına Hediye Gönder: Sunucu Takviyesi"]');
    expect(ui.find('[data-part="checkout"] [role="switch"]')?.getAttribute('aria-checked')).toBe('true');
    expect(ui.find('[data-part="checkout"] h3')?.textContent).toBe('T-Kristal Harcama Onayı — Sunucu Takviyesi');
    expect(fieldsWithoutName(ui.find('[data-part="checkout"]')!)).toEqual([]);
    ui.click('[data-part="wallet"]');
    expect(store.state().modal).toBe('quests');
  });

  it.each([
    ['a purchase', '💎 3.000 ile Al', 'Vazgeç'],
    ['a gift', 'Arkadaşına Hediye Gönder', '@kullanici_adi'],
  ])('moves the focus into the checkout of %s, and Escape hands it back to the item’s button', async (_, trigger, first) => {
    const ui = await open();
    const button = ui.findAll<HTMLButtonElement>('[data-item="boost"] button').find((b) => b.textContent === trigger || b.getAttribute('aria-label')?.startsWith(trigger))!;
    act(() => button.focus());
    ui.click(button);
    const focused = document.activeElement as HTMLElement;
    expect(ui.find('[data-part="checkout"]')?.contains(focused)).toBe(true);
    expect(focused.textContent === first || focused.getAttribute('placeholder') === first).toBe(true);
    ui.key(focused, 'Escape');
    expect(ui.find('[data-part="checkout"]')).toBeNull();
    expect(document.activeElement).toBe(button);
  });

  it.each([
    ['the store', null, '[data-part="store-grid"] button', ['💎 3.000 ile Al: Sunucu Takviyesi', 'Arkadaşına Hediye Gönder: Sunucu Takviyesi', '💎 3.000 ile Al: Siber Neon Çerçeve', 'Arkadaşına Hediye Gönder: Siber Neon Çerçeve']],
    ['the inventory', 'inventory', 'li[data-item] button', ['Kuşan: Sunucu Takviyesi', 'Çıkar: Kasa Çerçevesi']],
  ])('the buttons repeated on each item of %s name the item after the words they show', async (_, tab, selector, names) => {
    const ui = await open();
    if (tab) ui.click(`[data-tab="${tab}"]`);
    expect(ui.findAll(selector).map((b) => b.getAttribute('aria-label'))).toEqual(names);
    expect(repeatedButtonNames(ui.host)).toEqual([]);
    expect(namesHidingText(ui.host)).toEqual([]);
  });

  it('ties each tab to the panel it shows', async () => {
    const ui = await open();
    expect(untiedTabs(ui.host)).toEqual([]);
  });
});
