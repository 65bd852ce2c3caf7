import Package from 'lucide-react/icons/package';
import { Button, EmptyState, itemName } from '../../ui';
import type { MarketItem } from './marketTypes';
import { ownedItems } from './storeItems';

/** Every owned item, vault items and server boosts included, each with its equip switch. */
export function InventoryTab({ items, onEquip }: { items: MarketItem[]; onEquip(item: MarketItem): Promise<void> }) {
  const owned = ownedItems(items);
  if (owned.length === 0) {
    return (
      <EmptyState icon={<Package size={28} />}>
        Henüz envanterinde kozmetik öğe yok. Görevlerden T-Kristal biriktirip vitrinden alabilirsin!
      </EmptyState>
    );
  }
  return (
    <ul class="grid gap-2 md:grid-cols-2">
      {owned.map((item) => (
        <li key={item.id} data-item={item.id} class="flex items-center gap-3 rounded-xl border border-line bg-surface-2 px-3 py-2.5">
          <div class="min-w-0 flex-1">
            <p class="truncate text-sm font-semibold text-ink">
              {item.icon_emoji} {item.title}
            </p>
            <p class={`text-xs ${item.equipped ? 'text-live' : 'text-ink-soft'}`}>
              {item.equipped ? 'Şu an profilinde aktif' : 'Kuşanmaya hazır'}
            </p>
          </div>
          <Button size="sm" variant={item.equipped ? 'success' : 'secondary'} aria-label={itemName(item.equipped ? 'Çıkar' : 'Kuşan', item.title)} onClick={() => onEquip(item)}>
            {item.equipped ? 'Çıkar' : 'Kuşan'}
          </Button>
        </li>
      ))}
    </ul>
  );
}
