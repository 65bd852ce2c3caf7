// Presence, the game being played and a custom status, shown to others through the service.

import Gamepad from 'lucide-react/icons/gamepad-2';
import { useState } from 'preact/hooks';
import { Button, Dialog, rovingGroupKeys, useGuardedSubmit } from '../../ui';
import { usePeopleActions, usePeopleStore } from './peopleContext';
import { PRESENCE_CHOICES, statusPresets } from './peopleTexts';
import { CLEARED_STATUS, initialStatusForm, statusUpdate, type StatusForm } from './statusForm';

const RADIO_KEYS = rovingGroupKeys('radio', { orientation: 'both', wrap: true });

export function StatusPicker() {
  const { toast, showFailure, updateRichStatus } = usePeopleActions();
  const setModal = usePeopleStore((s) => s.setModal);
  const user = usePeopleStore((s) => s.user);
  const cosmetics = usePeopleStore((s) => (s.user ? s.cosmeticsByUser[s.user.id] : undefined));
  const [form, setForm] = useState<StatusForm>(() => initialStatusForm(cosmetics));
  const patch = (change: Partial<StatusForm>) => setForm((f) => ({ ...f, ...change }));

  const submit = useGuardedSubmit(async () => {
    try {
      await updateRichStatus(statusUpdate(form));
    } catch (error) {
      showFailure(error, 'Durum güncellenemedi.');
      return;
    }
    toast('success', 'Durum ve oyun etkinliğin güncellendi!');
  });
  const clear = async () => {
    try {
      await updateRichStatus(CLEARED_STATUS);
    } catch {
      // Clearing is a shortcut; the dialog simply stays as it was.
      return;
    }
    toast('info', 'Özel durum temizlendi.');
  };

  if (!user) return null;
  return (
    <Dialog
      name="status-picker"
      width="sm"
      cardClass="max-w-[28rem]!"
      onClose={() => setModal(null)}
      title={
        <span class="flex items-center gap-2">
          <Gamepad size={18} className="text-accent" /> Durum &amp; Oyun Etkinliği Ayarla
        </span>
      }
    >
      <form class="flex flex-col gap-4" onSubmit={submit.onSubmit}>
        <div class="grid grid-cols-2 gap-2" role="radiogroup" aria-label="Durum" onKeyDown={RADIO_KEYS}>
          {PRESENCE_CHOICES.map((choice) => (
            <button
              key={choice.value}
              type="button"
              role="radio"
              aria-checked={form.presence === choice.value}
              tabIndex={form.presence === choice.value ? 0 : -1}
              onClick={() => patch({ presence: choice.value })}
              class={`t-smooth inline-flex items-center justify-center gap-1.5 rounded-lg border px-2.5 py-1.5 text-xs font-semibold ${
                form.presence === choice.value ? 'border-transparent twilight:border-accent-text t-btn-primary' : 'border-line bg-surface-2 text-ink hover:border-line-strong'
              }`}
            >
              {choice.label}
            </button>
          ))}
        </div>
        <div>
          <label class="mb-1.5 block text-xs font-bold text-ink-muted" for="status-game">
            Şu An Oynadığın Oyun (Üye Listesinde Görünür)
          </label>
          <input id="status-game" class="t-input w-full rounded-xl px-3 py-2 text-sm" placeholder="Örn: Valorant • Rekabetçi" value={form.game} onInput={(e) => patch({ game: e.currentTarget.value })} />
          <div class="mt-2 flex flex-wrap gap-1.5">
            {statusPresets.map((preset) => (
              <button
                key={preset}
                type="button"
                class="t-smooth rounded-lg border border-line bg-surface-2 px-2 py-1 text-[0.6875rem] font-medium text-ink-muted hover:border-accent/40 hover:text-ink"
                onClick={() => patch({ game: preset, presence: 'in_game' })}
              >
                {preset}
              </button>
            ))}
          </div>
        </div>
        <div>
          <label class="mb-1.5 block text-xs font-bold text-ink-muted" for="status-text">
            Özel Durum Notu (İsteğe Bağlı)
          </label>
          <div class="flex gap-2">
            <input class="t-input w-14 rounded-xl px-2 py-2 text-center text-sm" aria-label="Durum emojisi" value={form.emoji} onInput={(e) => patch({ emoji: e.currentTarget.value })} />
            <input id="status-text" class="t-input min-w-0 flex-1 rounded-xl px-3 py-2 text-sm" placeholder="Örn: Akşam turnuva var, yazabilirsiniz!" value={form.text} onInput={(e) => patch({ text: e.currentTarget.value })} />
          </div>
        </div>
        <div class="flex gap-2">
          <Button type="submit" variant="primary" class="flex-1" aria-busy={submit.busy || undefined}>
            Kaydet ve Göster
          </Button>
          <Button variant="ghost" onClick={clear}>
            Temizle
          </Button>
        </div>
      </form>
    </Dialog>
  );
}
