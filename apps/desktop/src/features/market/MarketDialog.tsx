import ShoppingBag from 'lucide-react/icons/shopping-bag';
import X from 'lucide-react/icons/x';
import { useState } from 'preact/hooks';
import { Dialog, TabPanel, Tabs } from '../../ui';
import { CheckoutPanel } from './CheckoutPanel';
import { groupedNumber } from '../../lib/format';
import { InventoryTab } from './InventoryTab';
import { LivePreview } from './LivePreview';
import type { MarketFilter, MarketTab } from './marketTypes';
import { useMarketActions, useMarketStore } from './marketContext';
import { OrdersTab } from './OrdersTab';
import { ownedItems } from './storeItems';
import { StoreTab } from './StoreTab';
import { useMarket } from './useMarket';
import { WalletTab } from './WalletTab';

export interface MarketDialogProps {
  onRefreshMe(): Promise<void>;
  onClose(): void;
}

export function MarketDialog({ onRefreshMe, onClose }: MarketDialogProps) {
  const actions = useMarketActions();
  const user = useMarketStore((s) => s.user);
  const market = useMarket(onRefreshMe);
  const [tab, setTab] = useState<MarketTab>('store');
  const [filter, setFilter] = useState<MarketFilter>('all');
  const { catalog } = market;
  const balance = catalog?.wallet_balance_kurus ?? 0;
  const tabs = [
    { id: 'store' as const, label: '🔥 Vitrin & Efsanevi Kasa' },
    { id: 'inventory' as const, label: `Envanterim (${catalog ? ownedItems(catalog.items).length : 0})` },
    { id: 'wallet' as const, label: '💎 T-Kristal Nasıl Kazanılır?' },
    { id: 'orders' as const, label: `Kristal Geçmişim (${market.orders.length})` },
  ];

  const body = () => {
    if (market.loading) return <p class="py-10 text-center text-sm text-ink-soft">Tomiza Market yükleniyor...</p>;
    switch (tab) {
      case 'store':
        return catalog ? (
          <StoreTab catalog={catalog} user={user} filter={filter} onFilter={setFilter} onEquip={market.toggleEquip} onBuy={market.openCheckout} />
        ) : null;
      case 'inventory':
        return <InventoryTab items={catalog?.items ?? []} onEquip={market.toggleEquip} />;
      case 'wallet':
        return <WalletTab balance={balance} onOpenQuests={actions.openQuests} />;
      case 'orders':
        return <OrdersTab orders={market.orders} />;
    }
  };

  return (
    <Dialog bare width="xl" name="market" title="Tomiza Kristal Market" onClose={onClose} cardClass="h-[90vh] max-h-[90vh]">
      <header class="relative flex shrink-0 items-start justify-between gap-3 overflow-hidden border-b border-line bg-[linear-gradient(90deg,rgba(124,58,237,0.2),rgba(217,70,239,0.1),transparent)] px-5 py-4">
        <div class="flex min-w-0 flex-1 items-start gap-3">
          <span class="t-btn-primary grid h-11 w-11 shrink-0 place-items-center rounded-xl">
            <ShoppingBag size={22} />
          </span>
          <div class="min-w-0">
            <div class="flex flex-wrap items-center gap-2">
              <h2 class="font-display text-lg font-extrabold text-ink">Tomiza Kristal Market</h2>
              <span class="rounded-full bg-live-soft px-2 py-0.5 text-[0.6875rem] font-bold text-live ring-1 ring-emerald-400/30">
                %100 Görev Ekonomisi • Gerçek Para Yok
              </span>
            </div>
            <p class="mt-0.5 text-xs text-ink-muted">
              Zorlu görevlerden T-Kristal kazan, haftalık rotasyonu yakala ve Efsanevi Kasa ödüllerini topla!
            </p>
          </div>
        </div>
        <div class="flex shrink-0 items-center gap-2">
          <button
            type="button"
            data-part="wallet"
            onClick={actions.openQuests}
            class="t-smooth flex items-center gap-2 rounded-xl border border-emerald-400/40 bg-emerald-500/10 px-3 py-2 text-sm font-bold text-live hover:bg-emerald-500/20"
          >
            <span>{`💎 ${groupedNumber(balance)} T-Kristal`}</span>
            <span class="rounded-full bg-emerald-500/20 px-2 py-0.5 text-[0.6875rem]">🎯 Görevlerle Kazan</span>
          </button>
          <button type="button" aria-label="Kapat" onClick={onClose} class="t-smooth rounded-lg p-1.5 text-ink-soft hover:bg-hover hover:text-ink">
            <X size={18} />
          </button>
        </div>
      </header>
      <div class="flex shrink-0 flex-wrap items-center justify-between gap-x-3 gap-y-1.5 border-b border-line px-5 py-2 [&_[role=tab]]:whitespace-nowrap">
        <div class="min-w-0">
          <Tabs label="Market" idBase="market" tabs={tabs} value={tab} onChange={setTab} listClass="flex flex-wrap gap-1" />
        </div>
        <LivePreview catalog={catalog} />
      </div>
      <TabPanel idBase="market" value={tab} class="min-h-0 flex-1 overflow-y-auto px-5 py-4">
        {body()}
      </TabPanel>
      {market.target ? (
        <CheckoutPanel
          target={market.target}
          balance={balance}
          gift={market.gift}
          busy={market.busy}
          onGift={market.setGift}
          onCancel={market.closeCheckout}
          onSubmit={market.submitCheckout}
        />
      ) : null}
    </Dialog>
  );
}
