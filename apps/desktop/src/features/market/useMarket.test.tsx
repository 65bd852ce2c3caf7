import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { ApiError } from '../../api/apiError';
import type { MarketCatalog } from './marketTypes';
import { marketItem } from './testItems';
import { deferred } from '../../testing/deferred';

const services = vi.hoisted(() => ({
  getMarketCatalog: vi.fn(),
  listMarketOrders: vi.fn(),
  equipInventoryItem: vi.fn(),
  marketCheckout: vi.fn(),
  newPurchaseKey: vi.fn(),
  upsertUserCosmetics: vi.fn(),
  setModal: vi.fn(),
  showToast: vi.fn(),
}));
vi.mock('./marketServices', async (original) => ({ ...(await original<object>()), marketServices: services }));

const { useMarket } = await import('./useMarket');
type Model = ReturnType<typeof useMarket>;

const frame = marketItem({ id: 'frame' });
const catalog = (balance: number): MarketCatalog => ({
  items: [frame],
  my_cosmetics: { user_id: 'u1' } as MarketCatalog['my_cosmetics'],
  wallet_balance_kurus: balance,
});

let host: HTMLElement;
let model: Model;
const onRefreshMe = vi.fn<() => Promise<void>>();

function Probe() {
  model = useMarket(onRefreshMe);
  return null;
}

const flush = () => act(async () => void (await new Promise((resolve) => setTimeout(resolve, 0))));

beforeEach(async () => {
  Object.values(services).forEach((fn) => fn.mockReset());
  onRefreshMe.mockReset().mockResolvedValue(undefined);
  services.getMarketCatalog.mockResolvedValue(catalog(10_000));
  services.listMarketOrders.mockResolvedValue([]);
  let keys = 0;
  services.newPurchaseKey.mockImplementation(() => `key-${++keys}`);
  host = document.createElement('div');
  await act(() => render(<Probe />, host));
  await flush();
});
afterEach(() => act(() => render(null, host)));

describe('load', () => {
  it('stores catalog and orders together and hands the cosmetics to the store', () => {
    expect(model.loading).toBe(false);
    expect(model.catalog?.wallet_balance_kurus).toBe(10_000);
    expect(services.upsertUserCosmetics).toHaveBeenCalledWith({ user_id: 'u1' });
  });

  it('keeps the newest answer when an older load answers last', async () => {
    const slow = deferred<MarketCatalog>();
    services.getMarketCatalog.mockReturnValueOnce(slow.promise).mockResolvedValueOnce(catalog(7));
    services.equipInventoryItem.mockResolvedValue({ user_id: 'u1' });
    // Two equip changes each load again; the first load's answer comes after the second's.
    await act(async () => {
      void model.toggleEquip(marketItem({ id: 'a', owned: true }));
      void model.toggleEquip(marketItem({ id: 'b', owned: true }));
    });
    await flush();
    slow.resolve(catalog(999));
    await flush();
    expect(model.catalog?.wallet_balance_kurus).toBe(7);
  });

  it('shows the service message when a load fails, and the fixed text when an equip fails without one', async () => {
    services.equipInventoryItem.mockResolvedValueOnce({ user_id: 'u1' });
    services.listMarketOrders.mockRejectedValueOnce(new ApiError(500, 'x', 'Servis yok'));
    await act(() => model.toggleEquip(frame));
    expect(services.showToast).toHaveBeenCalledWith('error', 'Servis yok');
    expect(model.catalog?.wallet_balance_kurus).toBe(10_000);
    services.equipInventoryItem.mockRejectedValueOnce(new TypeError('network'));
    await act(() => model.toggleEquip(frame));
    expect(services.showToast).toHaveBeenLastCalledWith('error', 'İşlem başarısız.');
  });
});

describe('checkout', () => {
  it('sends one purchase for a double submit', async () => {
    const answer = deferred<{ message: string }>();
    services.marketCheckout.mockReturnValue(answer.promise);
    act(() => model.openCheckout(frame, false));
    await act(async () => {
      void model.submitCheckout();
      void model.submitCheckout();
    });
    expect(model.busy).toBe(true);
    answer.resolve({ message: 'Siber Neon Çerçeve envanterine eklendi!' });
    await flush();
    expect(services.marketCheckout).toHaveBeenCalledTimes(1);
    expect(services.showToast).toHaveBeenCalledWith('success', 'Siber Neon Çerçeve envanterine eklendi!');
    expect(model.target).toBeNull();
    expect(onRefreshMe).toHaveBeenCalledTimes(1);
    expect(services.getMarketCatalog).toHaveBeenCalledTimes(2);
  });

  it('retries a purchase whose answer was lost with the same key, and a new purchase with a new one', async () => {
    services.marketCheckout.mockRejectedValueOnce(new TypeError('Failed to fetch')).mockResolvedValue({ message: 'ok' });
    act(() => model.openCheckout(frame, false));
    await act(() => model.submitCheckout());
    expect(services.showToast).toHaveBeenLastCalledWith('error', 'İşlem tamamlanamadı.');
    expect(model.target).not.toBeNull();
    await act(() => model.submitCheckout());
    act(() => model.openCheckout(frame, false));
    await act(() => model.submitCheckout());
    expect(services.marketCheckout.mock.calls.map((call) => call[1])).toEqual(['key-1', 'key-1', 'key-2']);
  });

  it('refuses a gift without a recipient before sending, and shows the service refusal of a gift', async () => {
    act(() => model.openCheckout(frame, true));
    expect(model.gift).toEqual({ giftOn: true, recipient: '', note: '' });
    await act(() => model.submitCheckout());
    expect(services.marketCheckout).not.toHaveBeenCalled();
    expect(services.showToast).toHaveBeenLastCalledWith('error', 'Hediye gönderilecek arkadaşınızın @kullanıcı adını yazın.');

    services.marketCheckout.mockRejectedValueOnce(new ApiError(404, 'not_found', 'Hediye alıcısı bulunamadı.'));
    act(() => model.setGift({ giftOn: true, recipient: '@kimse', note: '' }));
    await act(() => model.submitCheckout());
    expect(services.marketCheckout).toHaveBeenLastCalledWith(expect.objectContaining({ gift_recipient_username: '@kimse' }), 'key-1');
    expect(services.showToast).toHaveBeenLastCalledWith('error', 'Hediye alıcısı bulunamadı.');
    expect(model.target).not.toBeNull();
  });

  it('a failed refresh of the user after a purchase is not a failed purchase', async () => {
    services.marketCheckout.mockResolvedValue({ message: 'ok' });
    onRefreshMe.mockRejectedValueOnce(new Error('offline'));
    act(() => model.openCheckout(frame, false));
    await act(() => model.submitCheckout());
    expect(services.showToast.mock.calls).toEqual([['success', 'ok']]);
  });
});
