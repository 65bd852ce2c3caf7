import { useState } from 'preact/hooks';
import { Button, TextInput } from '../../ui';
import type { MarketSummary } from './moderationTypes';
import { useModerationActions } from './moderationContext';
import { NEW_ITEM_FORM, type NewItemForm } from './staffRows';

const CATEGORIES = [
  ['avatar_frame', 'Avatar Çerçevesi'],
  ['badge', 'Profil Rozeti'],
  ['nameplate', 'İsim Plakası'],
  ['chat_bubble', 'Sohbet Balonu'],
  ['server_boost', 'Sunucu Takviyesi'],
] as const;

// No vault rarity here: vault items come only from the service's own rotation.
const RARITIES = [
  ['epic', 'Destansı'],
  ['legendary', 'Efsanevi'],
  ['mythic', 'Mistik'],
] as const;

const SELECT_CLASS = 't-input rounded-xl px-3 py-2.5 text-sm';

function AddItemForm({ onAdded }: { onAdded(): Promise<void> }) {
  const moderationActions = useModerationActions();
  const [form, setForm] = useState<NewItemForm>(NEW_ITEM_FORM);
  const [sending, setSending] = useState(false);
  const set = (patch: Partial<NewItemForm>) => setForm((old) => ({ ...old, ...patch }));
  return (
    <form
      data-part="add-item"
      class="flex flex-col gap-2.5 rounded-2xl border border-line bg-surface-2 p-4"
      onSubmit={async (event) => {
        event.preventDefault();
        if (sending) return;
        setSending(true);
        try {
          if (await moderationActions.publishMarketItem(form)) {
            set({ title: '', description: '' });
            await onAdded();
          }
        } finally {
          setSending(false);
        }
      }}
    >
      <h3 class="text-sm font-bold text-ink">Market Vitrinine Yeni Ürün Ekle</h3>
      <div class="grid gap-2 md:grid-cols-[1.6fr_1fr_1fr_1fr]">
        <TextInput required aria-label="Ürün adı" placeholder="Ürün adı (örn: Zümrüt Çerçeve)" value={form.title} onValue={(title) => set({ title })} />
        <select aria-label="Kategori" class={SELECT_CLASS} value={form.category} onChange={(e) => set({ category: e.currentTarget.value })}>
          {CATEGORIES.map(([value, label]) => (
            <option key={value} value={value}>
              {label}
            </option>
          ))}
        </select>
        <TextInput required aria-label="Fiyat ₺" placeholder="Fiyat ₺ (örn: 39.90)" value={form.price} onValue={(price) => set({ price })} />
        <select aria-label="Nadirlik" class={SELECT_CLASS} value={form.rarity} onChange={(e) => set({ rarity: e.currentTarget.value })}>
          {RARITIES.map(([value, label]) => (
            <option key={value} value={value}>
              {label}
            </option>
          ))}
        </select>
      </div>
      <div class="grid gap-2 md:grid-cols-[5rem_1fr_1fr_auto]">
        <TextInput aria-label="İkon" placeholder="İkon" value={form.icon} onValue={(icon) => set({ icon })} />
        <TextInput aria-label="Stil/Rozet Kodu" placeholder="Stil/Rozet Kodu (cyber-neon, gold-crown veya ⚡ VIP)" value={form.cssVariant} onValue={(cssVariant) => set({ cssVariant })} />
        <TextInput aria-label="Kısa ürün açıklaması" placeholder="Kısa ürün açıklaması..." value={form.description} onValue={(description) => set({ description })} />
        <Button type="submit" variant="primary" disabled={sending}>
          Ürünü Yayınla
        </Button>
      </div>
    </form>
  );
}

export function MarketAdminTab({ summary, onReload }: { summary: MarketSummary | null; onReload(): Promise<void> }) {
  return (
    <div class="flex flex-col gap-4">
      {summary ? (
        <div class="grid grid-cols-2 gap-3">
          <article class="rounded-2xl border border-line bg-surface-2 p-4">
            <p class="text-xs font-semibold text-ink-soft">Tamamlanan Dijital Sipariş</p>
            <p class="mt-1 font-display text-2xl font-black text-ink">{summary.paid_orders_count}</p>
          </article>
          <article class="rounded-2xl border border-line bg-surface-2 p-4">
            <p class="text-xs font-semibold text-ink-soft">Vitrindeki Aktif Ürün</p>
            <p class="mt-1 font-display text-2xl font-black text-ink">{summary.items.filter((item) => item.is_active === 1).length}</p>
          </article>
        </div>
      ) : null}
      <AddItemForm onAdded={onReload} />
    </div>
  );
}
