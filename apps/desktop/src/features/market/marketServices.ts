// What the market needs from the service client and the store, gathered in one place.

import { serviceEndpoints, type MarketCheckoutRequest } from '../../api/endpoints';
import type { CosmeticsRecord } from '../../api/records';
import { randomUuid } from '../../api/uuid';
import { clientStore, type ModalValue, type ToastKind } from '../../store';
import type { MarketCatalog, MarketOrder } from './marketTypes';

export const marketServices = {
  getMarketCatalog: () => serviceEndpoints.getMarketCatalog<MarketCatalog>(),
  listMarketOrders: () => serviceEndpoints.listMarketOrders<MarketOrder>(),
  equipInventoryItem: (itemId: string, equip: boolean) => serviceEndpoints.equipInventoryItem(itemId, equip),
  marketCheckout: (order: MarketCheckoutRequest, idempotencyKey: string) => serviceEndpoints.marketCheckout(order, idempotencyKey),
  newPurchaseKey: () => randomUuid(),
  upsertUserCosmetics: (record: CosmeticsRecord) => clientStore.getState().upsertUserCosmetics(record),
  setModal: (modal: ModalValue) => clientStore.getState().setModal(modal),
  showToast: (kind: ToastKind, text: string) => clientStore.getState().showToast(kind, text),
};

/** The user record again, so balance and cosmetics shown elsewhere follow a purchase. */
export async function refreshMe(): Promise<void> {
  clientStore.getState().setUser(await serviceEndpoints.getMe());
}

