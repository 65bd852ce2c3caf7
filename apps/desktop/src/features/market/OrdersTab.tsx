import Receipt from 'lucide-react/icons/receipt';
import { EmptyState } from '../../ui';
import { formatCrystals } from './crystals';
import type { MarketOrder } from './marketTypes';

const dateTime = new Intl.DateTimeFormat('tr-TR', { dateStyle: 'medium', timeStyle: 'short' });

function localDateTime(text: string): string {
  const date = new Date(text);
  return Number.isNaN(date.getTime()) ? text : dateTime.format(date);
}

export function OrdersTab({ orders }: { orders: MarketOrder[] }) {
  if (orders.length === 0) {
    return <EmptyState icon={<Receipt size={28} />}>Henüz T-Kristal ile aldığın bir öğe bulunmuyor.</EmptyState>;
  }
  return (
    <ul class="flex flex-col gap-2">
      {orders.map((order) => (
        <li key={order.id} data-order={order.order_no} class="flex items-center gap-3 rounded-xl border border-line bg-surface-2 px-3.5 py-2.5">
          <div class="min-w-0 flex-1">
            <p class="flex flex-wrap items-center gap-1.5 text-sm text-ink">
              <span class="font-mono text-xs text-accent-text">{order.order_no}</span>
              <span class="text-ink-soft">•</span>
              <span class="font-semibold">{order.item_title}</span>
              {order.is_gift ? (
                <span class="rounded-full bg-fuchsia-500/15 px-2 py-0.5 text-[0.6875rem] font-bold text-fuchsia-800 twilight:text-fuchsia-300">{`🎁 @${order.recipient_username ?? ''}`}</span>
              ) : null}
            </p>
            <p class="text-xs text-ink-soft">{localDateTime(order.created_at)}</p>
          </div>
          <div class="text-right">
            <p class="text-sm font-bold text-ink">{formatCrystals(order.amount_kurus)}</p>
            <p class="text-[0.6875rem] font-semibold text-live">✓ Envantere Eklendi</p>
          </div>
        </li>
      ))}
    </ul>
  );
}
