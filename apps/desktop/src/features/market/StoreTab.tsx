import Flame from 'lucide-react/icons/flame';
import { Button } from '../../ui';
import type { UserRecord } from '../../api/records';
import { formatCountdown } from './crystals';
import { ItemCard } from './ItemCard';
import type { MarketCatalog, MarketFilter, MarketItem } from './marketTypes';
import { MARKET_FILTERS, storeGridItems } from './storeItems';
import { VaultCard } from './VaultCard';

export interface StoreTabProps {
  catalog: MarketCatalog;
  user: UserRecord | null;
  filter: MarketFilter;
  onFilter(filter: MarketFilter): void;
  onEquip(item: MarketItem): Promise<void>;
  onBuy(item: MarketItem, asGift: boolean): void;
}

export function StoreTab({ catalog, user, filter, onFilter, onEquip, onBuy }: StoreTabProps) {
  const weeklyOnly = filter === 'weekly';
  return (
    <div class="flex flex-col gap-4">
      <VaultCard vault={catalog.mythic_vault} onBuy={(item) => onBuy(item, false)} />
      <section class="flex flex-wrap items-center gap-3 rounded-2xl border border-amber-400/40 bg-[linear-gradient(90deg,rgba(245,158,11,0.15),rgba(249,115,22,0.1),transparent)] p-4">
        <Flame className="shrink-0 text-amber-700 twilight:text-amber-300" size={22} />
        <div class="min-w-0 flex-1">
          <h3 class="text-sm font-bold text-ink">Haftalık Rastgele Rotasyon Vitrini (%20 Kristal İndirimi!)</h3>
          <p class="text-xs text-ink-muted">
            {`Her hafta rastgele 4 kozmetik %20 daha az T-Kristal ister! Yeni rotasyona: ${formatCountdown(catalog.weekly_reset_seconds ?? 0)}`}
          </p>
        </div>
        <Button size="sm" variant={weeklyOnly ? 'secondary' : 'primary'} onClick={() => onFilter(weeklyOnly ? 'all' : 'weekly')}>
          {weeklyOnly ? 'Tüm Vitrini Göster' : '🔥 Sadece Bu Haftanın Fırsatlarını Göster'}
        </Button>
      </section>
      <div role="group" aria-label="Kategori" class="flex flex-wrap gap-1.5">
        {MARKET_FILTERS.map((chip) => (
          <button
            key={chip.id}
            type="button"
            data-filter={chip.id}
            aria-pressed={chip.id === filter}
            onClick={() => onFilter(chip.id)}
            class={`t-smooth rounded-full border px-[calc(0.75rem-1px)] py-[calc(0.375rem-1px)] text-xs font-semibold ${
              chip.id === filter ? 'border-transparent twilight:border-accent-text t-btn-primary' : 'border-transparent bg-surface-2 text-ink-muted ring-1 ring-line hover:bg-hover hover:text-ink hover:ring-line-strong'
            }`}
          >
            {chip.label}
          </button>
        ))}
      </div>
      <div data-part="store-grid" class="grid grid-cols-2 gap-3 md:grid-cols-3 lg:grid-cols-4">
        {storeGridItems(catalog.items, filter).map((item) => (
          <ItemCard key={item.id} item={item} user={user} onEquip={onEquip} onBuy={onBuy} />
        ))}
      </div>
    </div>
  );
}
