// The market dialog's data and actions: one load at a time on screen (the newest wins), equip
// switches, and the checkout, which ignores a second submit while its purchase is under way.

import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { latestOnly } from '../../lib/latestOnly';
import { checkoutRequest } from './checkoutRequest';
import type { CheckoutTarget, MarketCatalog, MarketItem, MarketOrder } from './marketTypes';
import { useMarketActions } from './marketContext';

export interface GiftForm {
  giftOn: boolean;
  recipient: string;
  note: string;
}

const EMPTY_GIFT: GiftForm = { giftOn: false, recipient: '', note: '' };

export function useMarket(onRefreshMe: () => Promise<void>) {
  const actions = useMarketActions();
  const [catalog, setCatalog] = useState<MarketCatalog | null>(null);
  const [orders, setOrders] = useState<MarketOrder[]>([]);
  const [loading, setLoading] = useState(true);
  const [target, setTarget] = useState<CheckoutTarget | null>(null);
  const [gift, setGift] = useState<GiftForm>(EMPTY_GIFT);
  const [busy, setBusy] = useState(false);

  // Loads overlap after quick equip changes; only the newest may fill the dialog, and none once it closed.
  const [latest] = useState(() => latestOnly<'load'>());
  const busyRef = useRef(false);
  // One key for the purchase on the panel: a retry after a lost answer repeats the same purchase,
  // which the service charges once. A new key only for a new panel or after a success.
  const purchaseKey = useRef<string | null>(null);

  const load = useCallback(async () => {
    const ticket = latest.start('load');
    setLoading(true);
    try {
      const next = await actions.load();
      if (!ticket.isCurrent()) return;
      setCatalog(next.catalog);
      setOrders(next.orders);
    } catch (error) {
      if (ticket.isCurrent()) actions.showFailure(error, 'Market verileri yüklenemedi.');
    } finally {
      if (ticket.isCurrent()) setLoading(false);
    }
  }, [latest, actions]);

  useEffect(() => {
    void load();
    return () => latest.cancel('load');
  }, [load, latest]);

  const toggleEquip = useCallback(
    async (item: MarketItem) => {
      try {
        await actions.equip(item.id, !item.equipped);
        await load();
        actions.showToast('success', item.equipped ? `${item.title} çıkarıldı.` : `${item.title} kuşanıldı!`);
      } catch (error) {
        actions.showFailure(error, 'İşlem başarısız.');
      }
    },
    [load, actions],
  );

  const openCheckout = useCallback((item: MarketItem, asGift: boolean) => {
    purchaseKey.current = actions.newPurchaseKey();
    setTarget({ kind: 'item', item, title: item.title, priceKurus: item.price_kurus, isGiftDefault: asGift });
    setGift({ giftOn: asGift, recipient: '', note: '' });
  }, [actions]);

  const closeCheckout = useCallback(() => {
    purchaseKey.current = null;
    setTarget(null);
  }, []);

  const submitCheckout = useCallback(async () => {
    if (!target || busyRef.current) return;
    const request = checkoutRequest(target, gift);
    if ('error' in request) {
      actions.showToast('error', request.error);
      return;
    }
    busyRef.current = true;
    setBusy(true);
    purchaseKey.current ??= actions.newPurchaseKey();
    try {
      const answer = await actions.checkout(request, purchaseKey.current);
      purchaseKey.current = null;
      actions.showToast('success', answer.message);
      setTarget(null);
      // The purchase is done: a failed refresh of the user record must not read as a failed purchase.
      await Promise.all([load(), onRefreshMe().catch(() => undefined)]);
    } catch (error) {
      actions.showFailure(error, 'İşlem tamamlanamadı.');
    } finally {
      busyRef.current = false;
      setBusy(false);
    }
  }, [target, gift, load, onRefreshMe, actions]);

  return {
    catalog,
    orders,
    loading,
    target,
    gift,
    setGift,
    busy,
    toggleEquip,
    openCheckout,
    closeCheckout,
    submitCheckout,
  };
}

