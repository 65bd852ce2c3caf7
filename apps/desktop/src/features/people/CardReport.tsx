import Flag from 'lucide-react/icons/flag';
import { useEffect, useState } from 'preact/hooks';
import type { RecordId } from '../../api/records';
import { Button } from '../../ui';
import { usePeopleActions } from './peopleContext';
import { CARD_REPORT_REASONS, DEFAULT_REPORT_REASON } from './peopleTexts';

/**
 * The card's report section. The form closes when the card moves to another person, but the chosen
 * reason and the text stay. Sending waits until the card knows whom it reports by name.
 */
export function CardReport({ userId, handle, username }: { userId: RecordId; handle: string; username: string | null }) {
  const { submitReport, toast, showFailure } = usePeopleActions();
  const [open, setOpen] = useState(false);
  const [reason, setReason] = useState(DEFAULT_REPORT_REASON);
  const [description, setDescription] = useState('');
  useEffect(() => setOpen(false), [userId]);

  if (!open) {
    return (
      <Button variant="danger" block class="mt-4" disabled={!username} onClick={() => setOpen(true)}>
        <Flag size={14} /> Kullanıcıyı Şikayet Et (Taciz / Zorbalık / İhlal)
      </Button>
    );
  }
  const send = async () => {
    try {
      await submitReport({ target_type: 'user', target_id: userId, reason_code: reason, description: description.trim() });
    } catch (error) {
      showFailure(error, 'Şikayet gönderilemedi.');
      return;
    }
    setOpen(false);
    setDescription('');
    toast('success', 'Şikayetiniz kanıtlarıyla birlikte yönetici incelemesine iletildi.');
  };
  return (
    <section class="mt-4 rounded-2xl border border-rose-500/40 bg-rose-500/10 p-3.5" data-part="report-form">
      <div class="flex items-center justify-between gap-2">
        <h3 class="text-sm font-bold text-danger">🚨 @{handle} Kullanıcısını Şikayet Et</h3>
        <button type="button" class="text-xs font-semibold text-ink-muted underline" onClick={() => setOpen(false)}>
          Vazgeç
        </button>
      </div>
      <p class="mt-1.5 text-xs text-ink-muted">
        Özel sohbetler normalde <b>yöneticiler dahil hiç kimse tarafından görülemez</b>. Yalnızca bu şikayeti onayladığınızda aranızdaki birebir DM kaydı
        inceleme kanıtı olarak yöneticiye iletilir.
      </p>
      <select class="t-input mt-2.5 w-full rounded-xl px-3 py-2 text-sm" value={reason} onChange={(e) => setReason(e.currentTarget.value)} aria-label="Şikayet nedeni">
        {CARD_REPORT_REASONS.map((r) => (
          <option key={r.value} value={r.value}>
            {r.label}
          </option>
        ))}
      </select>
      <textarea
        rows={2}
        class="t-input mt-2 w-full resize-none rounded-xl px-3 py-2 text-sm"
        aria-label="Yaşanan durum"
        placeholder="Yaşanan durumu kısaca açıklayın..."
        value={description}
        onInput={(e) => setDescription(e.currentTarget.value)}
      />
      <Button variant="danger" block class="mt-2" disabled={!username} onClick={send}>
        Şikayeti Yönetime Gönder
      </Button>
    </section>
  );
}
