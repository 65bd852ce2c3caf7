// What the market does with the service and the store. The dialog's hook keeps the screen state;
// these keep the requests, so a test hands in a fake service and a store of its own.

import type { MarketCheckoutRequest, ServiceEndpoints } from '../../api/endpoints';
import type { ClientStoreApi, ToastKind } from '../../store';
import type { MarketCatalog, MarketOrder } from './marketTypes';

export interface MarketDeps {
  api: Pick<ServiceEndpoints, 'getMarketCatalog' | 'listMarketOrders' | 'equipInventoryItem' | 'marketCheckout' | 'getMe'>;
  store: ClientStoreApi;
  /** The key one purchase keeps across retries, so the service charges it once. */
  newPurchaseKey(): string;
}

export function createMarketActions(deps: MarketDeps) {
  const { api, store } = deps;
  const state = () => store.getState();
  return {
    /** The store these actions change; the market's components read the same one. */
    store,
    /** Catalog and orders together; the catalog's cosmetics go to the store at once. */
    async load(): Promise<{ catalog: MarketCatalog; orders: MarketOrder[] }> {
      const [catalog, orders] = await Promise.all([api.getMarketCatalog(), api.listMarketOrders()]);
      state().upsertUserCosmetics(catalog.my_cosmetics);
      return { catalog, orders };
    },
    async equip(itemId: string, equip: boolean): Promise<void> {
      state().upsertUserCosmetics(await api.equipInventoryItem(itemId, equip));
    },
    checkout: (order: MarketCheckoutRequest, idempotencyKey: string) => api.marketCheckout(order, idempotencyKey),
    newPurchaseKey: () => deps.newPurchaseKey(),
    /** The user record again, so balance and cosmetics shown elsewhere follow a purchase. */
    async refreshMe(): Promise<void> {
      state().refreshUser(await api.getMe());
    },
    openQuests: () => state().setModal('quests'),
    showToast: (kind: ToastKind, text: string) => state().showToast(kind, text),
    showFailure: (error: unknown, fallback: string) => state().showFailure(error, fallback),
  };
}

export type MarketActions = ReturnType<typeof createMarketActions>;
