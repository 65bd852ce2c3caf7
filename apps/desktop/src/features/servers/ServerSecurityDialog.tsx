// The open server's automatic moderation, raid shield, public listing and short name, its message
// count, and its event calendar with RSVPs. The service decides who may change what.

import CalendarDays from 'lucide-react/icons/calendar-days';
import ShieldCheck from 'lucide-react/icons/shield-check';
import { useState } from 'preact/hooks';
import type { RsvpStatus } from '../../api/endpoints';
import type { RecordId } from '../../api/records';
import { Button, Dialog, itemName, Toggle, useFieldValidity, useGuardedSubmit } from '../../ui';
import { useServerActions, useServerStore } from './serverContext';
import { RSVP_BUTTONS, rsvpCounts, securitySaveFailureText, settingsToSave, type SecurityForm } from './securitySettings';
import { useServerSecurity } from './useServerSecurity';

const SWITCHES: { key: keyof Omit<SecurityForm, 'vanitySlug'>; label: string; strong?: boolean }[] = [
  { key: 'isPublic', label: 'Sunucu Keşfet Vitrininde Herkese Açık Göster' },
  { key: 'linkFilter', label: 'AutoMod: Zararlı / Sahte Hediye Link Filtresi' },
  { key: 'blockLinks', label: 'AutoMod: Harici Bağlantıları Engelle' },
  { key: 'capsLimit', label: 'AutoMod: Aşırı BÜYÜK HARF (Flood) Engeli' },
  { key: 'raidLockdown', label: '🚨 Acil Baskın (Raid) Kalkanı — Davetleri ve Sohbeti Kilitle', strong: true },
];

export function ServerSecurityDialog() {
  const serverId = useServerStore((s) => s.activeServerId);
  if (!serverId) return null;
  return <SecurityPanel serverId={serverId} />;
}

function SecurityPanel({ serverId }: { serverId: RecordId }) {
  const { saveServerSecurity, serverToast } = useServerActions();
  const setModal = useServerStore((s) => s.setModal);
  const serverName = useServerStore((s) => (s.activeServerDetail?.id === serverId ? s.activeServerDetail.name : ''));
  const security = useServerSecurity(serverId);
  const { form, setForm } = security;

  const save = async () => {
    const forServer = serverId;
    try {
      await saveServerSecurity(forServer, settingsToSave(security.settings, form));
      serverToast('success', 'Sunucu AutoMod ve güvenlik ayarları kaydedildi!');
    } catch (error) {
      serverToast('error', securitySaveFailureText(error));
    }
  };

  return (
    <Dialog
      name="server-security"
      width="lg"
      cardClass="text-xs"
      onClose={() => setModal(null)}
      title={
        <span class="flex items-center gap-2">
          <ShieldCheck size={18} className="text-live" /> {serverName} — AutoMod, Baskın Kalkanı &amp; Etkinlik Takvimi
        </span>
      }
    >
      <div class="flex flex-col gap-4" data-security-server={serverId}>
        {security.analytics && (
          <div class="grid grid-cols-2 gap-2.5">
            <div class="rounded-2xl border border-line bg-surface-2 p-3">
              <div class="text-[0.6875rem] text-ink-muted">Koruma Kalkanı</div>
              <div class="mt-1 font-bold text-live">🛡️ AutoMod &amp; 5651 Aktif</div>
            </div>
            <div class="rounded-2xl border border-line bg-surface-2 p-3">
              <div class="text-[0.6875rem] text-ink-muted">Toplam Kanal Mesajı</div>
              <div class="mt-1 font-display text-lg font-bold text-ink" data-part="total-messages">
                {security.analytics.total_messages}
              </div>
            </div>
          </div>
        )}
        <section class="flex flex-col gap-2.5 rounded-2xl border border-line bg-surface-2 p-3.5">
          <h3 class="text-sm font-bold text-ink">🛡️ Otomatik Moderasyon (AutoMod) &amp; Baskın Koruması</h3>
          {SWITCHES.map((s) => (
            <div key={s.key} class="flex items-center justify-between gap-3" data-switch={s.key}>
              <span class={s.strong ? 'font-bold text-danger' : 'text-ink'}>{s.label}</span>
              <Toggle label={s.label} checked={form[s.key]} onChange={(on) => setForm({ [s.key]: on })} />
            </div>
          ))}
          <div class="mt-1 flex gap-2">
            <input
              class="t-input min-w-0 flex-1 rounded-xl px-3 py-2 text-xs"
              aria-label="Özel davet kısa adı"
              placeholder="Özel davet kısa adı (örn: ekip)"
              value={form.vanitySlug}
              onInput={(e) => setForm({ vanitySlug: e.currentTarget.value })}
            />
            <Button variant="primary" size="sm" disabled={!security.loaded} onClick={save}>
              Ayarları Kaydet
            </Button>
          </div>
        </section>
        <EventCalendar serverId={serverId} events={security.events} reload={security.reload} />
      </div>
    </Dialog>
  );
}

interface CalendarProps {
  serverId: RecordId;
  events: ReturnType<typeof useServerSecurity>['events'];
  reload(forServer: RecordId): Promise<void>;
}

/** Events and RSVPs report no failure; the calendar just loads again after each success. */
function EventCalendar({ serverId, events, reload }: CalendarProps) {
  const { createServerEvent, rsvpServerEvent } = useServerActions();
  const [title, setTitle] = useState('');
  const titleValidity = useFieldValidity();
  const [game, setGame] = useState('Valorant');
  const [time, setTime] = useState('Bu Akşam 21:00');
  const add = useGuardedSubmit(async () => {
    const forServer = serverId;
    try {
      await createServerEvent(forServer, title, game, time);
    } catch {
      return;
    }
    setTitle('');
    await reload(forServer);
  });
  const rsvp = async (eventId: RecordId, status: RsvpStatus) => {
    const forServer = serverId;
    try {
      await rsvpServerEvent(eventId, status);
    } catch {
      return;
    }
    await reload(forServer);
  };
  return (
    <section class="flex flex-col gap-2.5 rounded-2xl border border-line bg-surface-2 p-3.5">
      <h3 class="flex items-center gap-1.5 text-sm font-bold text-ink">
        <CalendarDays size={15} className="text-accent" /> Takım Maç &amp; Etkinlik Takvimi
      </h3>
      <form class="flex flex-wrap gap-2" onSubmit={add.onSubmit}>
        <input class="t-input min-w-40 flex-[2] rounded-xl px-3 py-2 text-xs" {...titleValidity} required aria-label="Etkinlik adı" placeholder="Etkinlik adı (örn: 5v5 Antrenman Maçı)" value={title} onInput={(e) => setTitle(e.currentTarget.value)} />
        <input class="t-input w-28 flex-1 rounded-xl px-3 py-2 text-xs" aria-label="Oyun" placeholder="Oyun" value={game} onInput={(e) => setGame(e.currentTarget.value)} />
        <input class="t-input w-28 flex-1 rounded-xl px-3 py-2 text-xs" aria-label="Saat" placeholder="Saat" value={time} onInput={(e) => setTime(e.currentTarget.value)} />
        <Button type="submit" size="sm" variant="primary" aria-busy={add.busy || undefined}>
          Ekle
        </Button>
      </form>
      {events.map((event) => {
        const counts = rsvpCounts(event);
        return (
          <article key={event.id} class="flex flex-wrap items-center justify-between gap-2 rounded-xl border border-line bg-surface px-3 py-2" data-event={event.title}>
            <div class="min-w-0">
              <div class="truncate font-bold text-ink">
                🎮 {event.game_name} — {event.title}
              </div>
              <div class="text-[0.6875rem] text-ink-muted" data-part="rsvp-line">
                🕒 {event.starts_at} • ✅ {counts.going} Katılıyor • 🤔 {counts.maybe} Belki
              </div>
            </div>
            <div class="flex gap-1">
              {RSVP_BUTTONS.map((b) => (
                <Button key={b.status} size="sm" variant="ghost" class="border border-line" aria-label={itemName(b.label, event.title)} onClick={() => rsvp(event.id, b.status)}>
                  {b.label}
                </Button>
              ))}
            </div>
          </article>
        );
      })}
    </section>
  );
}
