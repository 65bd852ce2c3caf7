import Gift from 'lucide-react/icons/gift';
import { Button, IconButton, itemName } from '../../ui';
import type { UserRecord } from '../../api/records';
import { ItemPreview } from './ItemPreview';
import type { MarketItem } from './marketTypes';
import { RARITY_PILL } from './rarityTones';
import { isEquippable, priceLine, rarityBadge } from './storeItems';

export interface ItemCardProps {
  item: MarketItem;
  user: UserRecord | null;
  onEquip(item: MarketItem): Promise<void>;
  onBuy(item: MarketItem, asGift: boolean): void;
}

export function ItemCard({ item, user, onEquip, onBuy }: ItemCardProps) {
  const badge = rarityBadge(item);
  const price = priceLine(item);
  const equipText = item.equipped ? '✓ Kuşanıldı (Çıkar)' : 'Envanterde • Kuşan';
  const buyText = `${price.current} ile Al`;
  return (
    <article
      data-item={item.id}
      class={`t-smooth flex flex-col gap-3 rounded-2xl border p-3 hover:-translate-y-0.5 ${
        item.is_weekly_featured ? 'border-amber-400/70 bg-amber-400/10 hover:border-amber-400' : 'border-line bg-surface-2 hover:border-line-strong'
      }`}
    >
      <span class={`self-start rounded-full px-2 py-0.5 text-[0.625rem] font-extrabold tracking-wide ${RARITY_PILL[badge.tone]}`}>{badge.text}</span>
      <div data-part="item-preview" class="grid h-24 place-items-center rounded-xl bg-surface">
        <ItemPreview item={item} user={user} />
      </div>
      <div class="min-h-0 flex-1">
        <p class="truncate text-sm font-bold text-ink">
          {item.icon_emoji} {item.title}
        </p>
        <p class="mt-0.5 line-clamp-2 text-xs text-ink-soft">{item.description}</p>
      </div>
      <p class="flex items-baseline gap-2 font-display text-sm font-bold text-ink">
        {price.struck ? <s class="text-xs font-medium text-ink-soft">{price.struck}</s> : null}
        <span>{price.current}</span>
      </p>
      <div class="flex items-center gap-2">
        {isEquippable(item) ? (
          <Button size="sm" block variant={item.equipped ? 'success' : 'secondary'} aria-label={itemName(equipText, item.title)} onClick={() => onEquip(item)}>
            {equipText}
          </Button>
        ) : (
          <Button size="sm" block variant="primary" aria-label={itemName(buyText, item.title)} onClick={() => onBuy(item, false)}>
            {buyText}
          </Button>
        )}
        <IconButton label={itemName('Arkadaşına Hediye Gönder', item.title)} size={2} class="border border-line" onClick={() => onBuy(item, true)}>
          <Gift size={15} />
        </IconButton>
      </div>
    </article>
  );
}
