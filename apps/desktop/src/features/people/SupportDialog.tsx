// Support tickets: a form for a new one and the user's earlier threads with the team's answers.

import LifeBuoy from 'lucide-react/icons/life-buoy';
import { useCallback, useEffect, useState } from 'preact/hooks';
import { Button, Dialog, useFieldValidity, useGuardedSubmit } from '../../ui';
import { usePeopleActions, usePeopleStore } from './peopleContext';
import type { SupportTicketThread } from './peopleRecords';
import { SUPPORT_CATEGORIES } from './peopleTexts';

const STATUS_CHIPS: Record<string, string> = { answered: '✓ Yanıtlandı', closed: 'Kapandı' };

export function SupportDialog() {
  const { createSupportTicket, loadTickets, toast, showFailure } = usePeopleActions();
  const setModal = usePeopleStore((s) => s.setModal);
  const [category, setCategory] = useState(SUPPORT_CATEGORIES[0].value);
  const [subject, setSubject] = useState('');
  const [body, setBody] = useState('');
  const subjectValidity = useFieldValidity();
  const bodyValidity = useFieldValidity();
  const [threads, setThreads] = useState<SupportTicketThread[]>([]);

  const reload = useCallback(async () => {
    // A failed load leaves the list as it is, without a message.
    const answer = await loadTickets().catch(() => null);
    if (answer) setThreads(answer);
  }, [loadTickets]);
  useEffect(() => {
    void reload();
  }, [reload]);

  const submit = useGuardedSubmit(async () => {
    try {
      await createSupportTicket(category, subject, body);
    } catch (error) {
      showFailure(error, 'Talep gönderilemedi.');
      return;
    }
    setSubject('');
    setBody('');
    toast('success', 'Destek talebiniz oluşturuldu! Yönetici ekibimiz en kısa sürede yanıtlayacak.');
    await reload();
  });

  return (
    <Dialog
      name="support"
      width="lg"
      onClose={() => setModal(null)}
      title={
        <span class="flex items-center gap-2">
          <LifeBuoy size={18} className="text-accent" /> Destek Merkezi, Hata Bildirimi &amp; Yayıncı Başvurusu
        </span>
      }
    >
      <form class="flex flex-col gap-2 rounded-2xl border border-line bg-surface-2 p-3.5" onSubmit={submit.onSubmit}>
        <select class="t-input w-full rounded-xl px-3 py-2 text-sm" value={category} onChange={(e) => setCategory(e.currentTarget.value)} aria-label="Kategori">
          {SUPPORT_CATEGORIES.map((c) => (
            <option key={c.value} value={c.value}>
              {c.label}
            </option>
          ))}
        </select>
        <input class="t-input w-full rounded-xl px-3 py-2 text-sm" {...subjectValidity} required aria-label="Konu başlığı" placeholder="Kısa konu başlığı..." value={subject} onInput={(e) => setSubject(e.currentTarget.value)} />
        <textarea
          class="t-input w-full resize-none rounded-xl px-3 py-2 text-sm"
          {...bodyValidity}
          required
          rows={3}
          aria-label="Sorununuz veya başvurunuz"
          placeholder="Sorununuzu veya başvurunuzu detaylıca yazın..."
          value={body}
          onInput={(e) => setBody(e.currentTarget.value)}
        />
        <Button type="submit" variant="primary" aria-busy={submit.busy || undefined}>
          Destek Talebi Gönder
        </Button>
      </form>
      <h3 class="mb-2 mt-5 text-xs font-bold text-ink-muted">Geçmiş Destek Taleplerim ({threads.length})</h3>
      <div class="flex flex-col gap-2.5" data-section="tickets">
        {threads.map(({ ticket, messages }) => (
          <article key={ticket.id} class="rounded-2xl border border-line bg-surface-2 p-3" data-ticket={ticket.id}>
            <header class="mb-2 flex items-center justify-between gap-2">
              <h4 class="min-w-0 truncate text-sm font-bold text-ink">{ticket.subject}</h4>
              <span
                class={`shrink-0 rounded-full px-2 py-0.5 text-[0.6875rem] font-bold ${
                  ticket.status === 'answered' ? 'bg-live-soft text-live' : 'bg-surface text-ink-muted'
                }`}
              >
                {STATUS_CHIPS[ticket.status] ?? 'İnceleniyor'}
              </span>
            </header>
            <div class="flex flex-col gap-1.5">
              {messages.map((m) =>
                m.is_staff === 1 ? (
                  <p key={m.id} class="rounded-xl border border-emerald-500/30 bg-emerald-500/10 px-3 py-2 text-xs text-ink">
                    <b>🛡️ Tomiza Destek Ekibi: </b>
                    {m.body}
                  </p>
                ) : (
                  <p key={m.id} class="rounded-xl border border-line bg-surface px-3 py-2 text-xs text-ink">
                    <b>Sen: </b>
                    {m.body}
                  </p>
                ),
              )}
            </div>
          </article>
        ))}
      </div>
    </Dialog>
  );
}
