import Megaphone from 'lucide-react/icons/megaphone';
import { useState } from 'preact/hooks';
import { Button, TextInput, useFieldValidity } from '../../ui';
import type { AdminOverview } from './moderationTypes';
import { useModerationActions } from './moderationContext';

function overviewCards(o: AdminOverview) {
  return [
    { label: 'Toplam Kullanıcı', value: String(o.total_users), line: `${o.verified_users} doğrulanmış` },
    { label: 'Çevrimiçi', value: String(o.online_users), line: `${o.active_voice_users} kişi ses odasında` },
    { label: 'Sunucu & Kanal', value: String(o.total_servers), line: `${o.total_channels} kanal • ${o.total_messages} mesaj` },
    { label: 'Açık Şikayet', value: String(o.open_reports), line: `${o.suspended_users} askıda • ${o.banned_users} yasaklı` },
    { label: 'Altyapı', value: o.smtp_configured ? 'SMTP Aktif' : 'Konsol Modu', line: o.db_engine },
  ];
}

function BroadcastForm() {
  const moderationActions = useModerationActions();
  const [title, setTitle] = useState('');
  const [message, setMessage] = useState('');
  const messageValidity = useFieldValidity();
  const [sending, setSending] = useState(false);
  return (
    <form
      class="flex flex-col gap-2.5 rounded-2xl border border-line bg-surface-2 p-4"
      onSubmit={async (event) => {
        event.preventDefault();
        if (sending) return;
        setSending(true);
        try {
          if (await moderationActions.sendBroadcast(title, message)) {
            setTitle('');
            setMessage('');
          }
        } finally {
          setSending(false);
        }
      }}
    >
      <h3 class="flex items-center gap-2 text-sm font-bold text-ink">
        <Megaphone size={16} className="text-rose-600 twilight:text-rose-400" />
        Tüm Çevrimiçi Kullanıcılara Canlı Duyuru Gönder
      </h3>
      <TextInput required aria-label="Duyuru başlığı" placeholder="Duyuru başlığı (ör. Yeni Güncelleme)" value={title} onValue={setTitle} />
      <textarea
        {...messageValidity}
        required
        rows={2}
        aria-label="Duyuru mesajı"
        placeholder="Duyuru mesajı..."
        value={message}
        onInput={(event) => setMessage(event.currentTarget.value)}
        class="t-input w-full resize-none rounded-xl px-3.5 py-2.5 text-sm"
      />
      <Button type="submit" variant="primary" disabled={sending} class="self-end">
        Duyuruyu Gönder
      </Button>
    </form>
  );
}

export function OverviewTab({ overview }: { overview: AdminOverview | null }) {
  return (
    <div class="flex flex-col gap-4">
      {overview ? (
        <div class="grid grid-cols-2 gap-3 lg:grid-cols-3">
          {overviewCards(overview).map((card) => (
            <article key={card.label} data-card={card.label} class="rounded-2xl border border-line bg-surface-2 p-4">
              <p class="text-xs font-semibold text-ink-soft">{card.label}</p>
              <p class="mt-1 font-display text-2xl font-black text-ink">{card.value}</p>
              <p class="mt-0.5 text-xs text-ink-muted">{card.line}</p>
            </article>
          ))}
        </div>
      ) : null}
      <BroadcastForm />
    </div>
  );
}
