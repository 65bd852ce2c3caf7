import { useState } from 'preact/hooks';
import ShoppingBag from 'lucide-react/icons/shopping-bag';
import Sparkles from 'lucide-react/icons/sparkles';
import { Button, itemName } from '../../../ui';
import { useSettingsActions, useSettingsStore } from '../settingsContext';
import { cosmeticCategoryLabel, type OwnedCosmetic } from './profileForm';

const AMBER_BUTTON = 'bg-amber-700 text-white hover:bg-amber-800';

/** The market items the user owns, each put on or taken off with one click. */
export function OwnedCosmeticsBox({ items, onItems }: { items: OwnedCosmetic[]; onItems: (items: OwnedCosmetic[]) => void }) {
  const { toggleCosmetic } = useSettingsActions();
  const setModal = useSettingsStore((s) => s.setModal);
  const [busyId, setBusyId] = useState<string | null>(null);

  const toggle = async (item: OwnedCosmetic) => {
    setBusyId(item.id);
    try {
      const owned = await toggleCosmetic(item);
      if (owned) onItems(owned);
    } finally {
      setBusyId(null);
    }
  };

  return (
    <section class="rounded-2xl border border-line bg-surface-2 p-4" data-part="owned-cosmetics">
      <div class="flex flex-wrap items-start justify-between gap-3">
        <div class="min-w-0 flex-1">
          <h3 class="flex items-center gap-2 font-display text-sm font-bold text-ink">
            <Sparkles size={16} className="text-warn" />
            Market'ten Alınan İkonlar, Çerçeveler ve Rozetlerim
          </h3>
          <p class="mt-1 text-xs text-ink-muted">
            Market'ten T-Kristal ile aldığın profil çerçevelerini, rozet ikonlarını ve isim plakalarını buradan tek tıkla kuşanabilirsin.
          </p>
        </div>
        <button type="button" class={`t-smooth inline-flex items-center gap-1.5 rounded-lg px-2.5 py-1.5 text-xs font-semibold shadow-sm ${AMBER_BUTTON}`} onClick={() => setModal('market')}>
          <ShoppingBag size={14} /> Market'i Aç
        </button>
      </div>
      {items.length === 0 ? (
        <div class="mt-3 flex flex-wrap items-center justify-between gap-3 rounded-xl border border-dashed border-line-strong p-3">
          <p class="text-xs text-ink-muted">
            Henüz kuşanılabilir bir Market ikonu veya profil çerçeven yok. Görevlerden 💎 T-Kristal kazanıp ücretsiz alabilirsin!
          </p>
          <Button size="sm" onClick={() => setModal('quests')}>
            🎯 Görevlere Git
          </Button>
        </div>
      ) : (
        <ul class="mt-3 grid grid-cols-1 gap-2 min-[40rem]:grid-cols-2">
          {items.map((item) => (
            <li
              key={item.id}
              class={`flex items-center gap-3 rounded-xl border p-2.5 ${item.equipped ? 'border-live/50 bg-live-soft' : 'border-line bg-surface'}`}
              data-equipped={item.equipped}
            >
              <span class="grid h-10 w-10 shrink-0 place-items-center rounded-lg bg-surface-2 text-xl">{item.icon_emoji}</span>
              <span class="min-w-0 flex-1">
                <span class="block truncate text-sm font-semibold text-ink">{item.title}</span>
                <span class="block text-xs text-ink-soft">{cosmeticCategoryLabel(item)}</span>
              </span>
              <Button size="sm" variant={item.equipped ? 'secondary' : 'primary'} disabled={busyId === item.id} aria-label={itemName(item.equipped ? 'Çıkar' : 'Kuşan', item.title)} onClick={() => toggle(item)}>
                {item.equipped ? 'Çıkar' : 'Kuşan'}
              </Button>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
