// Mentions, replies and reminders in one list; a mention opens its conversation.

import Inbox from 'lucide-react/icons/inbox';
import { useEffect, useState } from 'preact/hooks';
import type { RecordId } from '../../api/records';
import { Dialog } from '../../ui';
import { usePeopleActions, usePeopleStore } from './peopleContext';
import type { InboxRecord } from './peopleRecords';

export interface InboxDialogProps {
  onJumpToConversation?: (conversationId: RecordId, label: string) => unknown;
}

const remindTime = (text: string) => {
  const date = new Date(text);
  return Number.isNaN(date.getTime()) ? text : date.toLocaleString('tr-TR');
};

export function InboxDialog({ onJumpToConversation }: InboxDialogProps) {
  const { loadInbox } = usePeopleActions();
  const setModal = usePeopleStore((s) => s.setModal);
  const [inbox, setInbox] = useState<InboxRecord | null>(null);
  useEffect(() => {
    let live = true;
    // A failed load leaves the dialog empty, without a message.
    loadInbox()
      .then((answer) => live && setInbox(answer))
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, [loadInbox]);
  const mentions = inbox?.mentions ?? [];
  const reminders = inbox?.reminders ?? [];

  return (
    <Dialog
      name="inbox"
      width="md"
      cardClass="max-w-[36rem]! max-h-[84vh]!"
      onClose={() => setModal(null)}
      title={
        <span class="flex items-center gap-2">
          <Inbox size={18} className="text-accent" /> Gelen Kutusu (@Etiketler, Yanıtlar &amp; Hatırlatıcılar)
        </span>
      }
    >
      <h3 class="mb-2 text-xs font-bold text-ink-muted">🔔 @Etiketler ve Yanıtlar</h3>
      <div class="flex flex-col gap-1.5" data-section="mentions">
        {mentions.length === 0 && <p class="rounded-xl border border-dashed border-line px-3 py-3 text-xs text-ink-muted">Yeni @etiket veya yanıt bulunmuyor.</p>}
        {mentions.map((m) => (
          <button
            key={m.message_id}
            type="button"
            class="t-smooth flex flex-col gap-0.5 rounded-xl border border-line bg-surface-2 px-3 py-2 text-left hover:border-accent/40 hover:bg-hover"
            onClick={async () => {
              await onJumpToConversation?.(m.conversation_id, m.sender_display_name);
              setModal(null);
            }}
          >
            <span class="text-xs font-bold text-accent-text">
              {m.kind === 'mention' ? '@Etiketlendi' : '↪ Yanıtlandı'} • {m.sender_display_name}
            </span>
            <span class="truncate text-sm text-ink">{m.content}</span>
          </button>
        ))}
      </div>
      <h3 class="mb-2 mt-5 text-xs font-bold text-ink-muted">⏰ Kurduğun Mesaj Hatırlatıcıları</h3>
      <div class="flex flex-col gap-1.5" data-section="reminders">
        {reminders.length === 0 && <p class="rounded-xl border border-dashed border-line px-3 py-3 text-xs text-ink-muted">Aktif hatırlatıcı yok.</p>}
        {reminders.map((r) => (
          <div key={r.id} class="flex items-center justify-between gap-3 rounded-xl border border-line bg-surface-2 px-3 py-2 text-sm">
            <span class="min-w-0 truncate text-ink">{r.note || 'Mesaj hatırlatması'}</span>
            <span class="shrink-0 text-xs text-ink-muted">{remindTime(r.remind_at)}</span>
          </div>
        ))}
      </div>
    </Dialog>
  );
}
