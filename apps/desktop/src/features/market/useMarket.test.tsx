import { beforeEach, describe, expect, it, vi } from 'vitest';
import { act } from 'preact/test-utils';
import { ApiError } from '../../api/apiError';
import { fakeEndpoints, makeStore, recordToasts, renderUi, settle, type FakeEndpoints } from '../../testing';
import type { MarketCatalog } from './marketTypes';
import { createMarketActions } from './marketActions';
import { MarketActionsContext } from './marketContext';
import { marketItem } from '../../testing/testItems';
import { deferred } from '../../testing/deferred';
import { useMarket } from './useMarket';

type Model = ReturnType<typeof useMarket>;

const frame = marketItem({ id: 'frame' });
const catalog = (balance: number): MarketCatalog => ({
  items: [frame],
  my_cosmetics: { user_id: 'u1' } as MarketCatalog['my_cosmetics'],
  wallet_balance_kurus: balance,
});

let model: Model;
let api: FakeEndpoints;
let store: ReturnType<typeof makeStore>;
const onRefreshMe = vi.fn<() => Promise<void>>();
/** Every toast the market showed, in order. */
let toasts: [string, string][];

function Probe() {
  model = useMarket(onRefreshMe);
  return null;
}

beforeEach(async () => {
  onRefreshMe.mockReset().mockResolvedValue(undefined);
  api = fakeEndpoints({ getMarketCatalog: async () => catalog(10_000), listMarketOrders: async () => [] });
  store = makeStore();
  toasts = recordToasts(store.store);
  let keys = 0;
  const actions = createMarketActions({ api, store: store.store, newPurchaseKey: () => `key-${++keys}` });
  renderUi(
    <MarketActionsContext.Provider value={actions}>
      <Probe />
    </MarketActionsContext.Provider>,
  );
  await settle();
});

describe('load', () => {
  it('stores catalog and orders together and hands the cosmetics to the store', () => {
    expect(model.loading).toBe(false);
    expect(model.catalog?.wallet_balance_kurus).toBe(10_000);
    expect(store.state().cosmeticsByUser['u1']).toEqual({ user_id: 'u1' });
  });

  it('keeps the newest answer when an older load answers last', async () => {
    const slow = deferred<MarketCatalog>();
    vi.mocked(api.getMarketCatalog).mockReturnValueOnce(slow.promise).mockResolvedValueOnce(catalog(7));
    vi.mocked(api.equipInventoryItem).mockResolvedValue(catalog(0).my_cosmetics);
    // Two equip changes each load again; the first load's answer comes after the second's.
    await act(async () => {
      void model.toggleEquip(marketItem({ id: 'a', owned: true }));
      void model.toggleEquip(marketItem({ id: 'b', owned: true }));
    });
    await settle();
    slow.resolve(catalog(999));
    await settle();
    expect(model.catalog?.wallet_balance_kurus).toBe(7);
  });

  it('shows the service message when a load fails, and the fixed text when an equip fails without one', async () => {
    vi.mocked(api.equipInventoryItem).mockResolvedValueOnce(catalog(0).my_cosmetics);
    vi.mocked(api.listMarketOrders).mockRejectedValueOnce(new ApiError(500, 'x', 'Servis yok'));
    await act(() => model.toggleEquip(frame));
    expect(toasts).toContainEqual(['error', 'Servis yok']);
    expect(model.catalog?.wallet_balance_kurus).toBe(10_000);
    vi.mocked(api.equipInventoryItem).mockRejectedValueOnce(new TypeError('network'));
    await act(() => model.toggleEquip(frame));
    expect(toasts.at(-1)).toEqual(['error', 'İşlem başarısız.']);
  });
});

describe('checkout', () => {
  it('sends one purchase for a double submit', async () => {
    const answer = deferred<{ message: string }>();
    vi.mocked(api.marketCheckout).mockReturnValue(answer.promise);
    act(() => model.openCheckout(frame, false));
    await act(async () => {
      void model.submitCheckout();
      void model.submitCheckout();
    });
    expect(model.busy).toBe(true);
    answer.resolve({ message: 'Siber Neon Çerçeve envanterine eklendi!' });
    await settle();
    expect(vi.mocked(api.marketCheckout).mock.calls).toHaveLength(1);
    expect(toasts).toContainEqual(['success', 'Siber Neon Çerçeve envanterine eklendi!']);
    expect(model.target).toBeNull();
    expect(onRefreshMe).toHaveBeenCalledTimes(1);
    expect(vi.mocked(api.getMarketCatalog).mock.calls).toHaveLength(2);
  });

  it('retries a purchase whose answer was lost with the same key, and a new purchase with a new one', async () => {
    vi.mocked(api.marketCheckout).mockRejectedValueOnce(new TypeError('Failed to fetch')).mockResolvedValue({ message: 'ok' });
    act(() => model.openCheckout(frame, false));
    await act(() => model.submitCheckout());
    expect(toasts.at(-1)).toEqual(['error', 'İşlem tamamlanamadı.']);
    expect(model.target).not.toBeNull();
    await act(() => model.submitCheckout());
    act(() => model.openCheckout(frame, false));
    await act(() => model.submitCheckout());
    expect(vi.mocked(api.marketCheckout).mock.calls.map((call) => call[1])).toEqual(['key-1', 'key-1', 'key-2']);
  });

  it('refuses a gift without a recipient before sending, and shows the service refusal of a gift', async () => {
    act(() => model.openCheckout(frame, true));
    expect(model.gift).toEqual({ giftOn: true, recipient: '', note: '' });
    await act(() => model.submitCheckout());
    expect(api.marketCheckout).not.toHaveBeenCalled();
    expect(toasts.at(-1)).toEqual(['error', 'Hediye gönderilecek arkadaşınızın @kullanıcı adını yazın.']);

    vi.mocked(api.marketCheckout).mockRejectedValueOnce(new ApiError(404, 'not_found', 'Hediye alıcısı bulunamadı.'));
    act(() => model.setGift({ giftOn: true, recipient: '@kimse', note: '' }));
    await act(() => model.submitCheckout());
    expect(vi.mocked(api.marketCheckout).mock.calls.at(-1)).toEqual([expect.objectContaining({ gift_recipient_username: '@kimse' }), 'key-1']);
    expect(toasts.at(-1)).toEqual(['error', 'Hediye alıcısı bulunamadı.']);
    expect(model.target).not.toBeNull();
  });

  it('a failed refresh of the user after a purchase is not a failed purchase', async () => {
    vi.mocked(api.marketCheckout).mockResolvedValue({ message: 'ok' });
    onRefreshMe.mockRejectedValueOnce(new Error('offline'));
    act(() => model.openCheckout(frame, false));
    await act(() => model.submitCheckout());
    expect(toasts).toEqual([['success', 'ok']]);
  });
});
