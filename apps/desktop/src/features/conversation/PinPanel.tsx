import X from 'lucide-react/icons/x';
import type { RecordId } from '../../api/records';
import { itemName, useGuardedPress, usePanelFocus } from '../../ui';
import { useConversationActions, useConversationStore } from './conversationContext';

function UnpinButton({ conversationId, messageId, pinned }: { conversationId: RecordId; messageId: RecordId; pinned: string }) {
  const conversationActions = useConversationActions();
  const { busy, press } = useGuardedPress(() => conversationActions.unpinFromPanel(conversationId, messageId));
  return (
    <button type="button" aria-busy={busy || undefined} aria-label={itemName('Kaldır', pinned)} class="shrink-0 text-xs font-semibold text-danger hover:underline" onClick={press}>
      Kaldır
    </button>
  );
}

export function PinPanel({ conversationId }: { conversationId: RecordId }) {
  const conversationActions = useConversationActions();
  const pins = useConversationStore((s) => s.pins);
  const panel = usePanelFocus<HTMLElement>(() => conversationActions.store.getState().setPinPanelOpen(false));
  return (
    <section ref={panel.ref} onKeyDown={panel.onKeyDown} tabIndex={-1} data-part="pin-panel" class="max-h-48 outline-none shrink-0 overflow-y-auto border-b border-line bg-surface-2 px-5 py-3">
      <div class="mb-2 flex items-center justify-between">
        <h3 class="text-xs font-bold uppercase tracking-wide text-ink-muted">Sabitlenmiş Mesajlar ({pins.length})</h3>
        <button type="button" aria-label="Kapat" class="rounded-md p-1 text-ink-soft hover:bg-hover" onClick={() => conversationActions.store.getState().setPinPanelOpen(false)}>
          <X size={14} />
        </button>
      </div>
      {pins.length === 0 ? (
        <p class="text-xs text-ink-soft">
          Henüz sabitlenmiş mesaj yok. Herhangi bir mesajın üzerindeki iğne simgesine tıklayarak sabitleyebilirsin.
        </p>
      ) : (
        <ul class="flex flex-col gap-1.5">
          {pins.map((pin) => (
            <li key={pin.message_id} data-pin={pin.message_id} class="flex items-center gap-2 rounded-lg bg-surface px-2.5 py-1.5">
              <div class="min-w-0 flex-1">
                <div class="text-xs font-bold text-ink">{pin.sender_display_name}</div>
                <div class="truncate text-xs text-ink-muted">{pin.preview_text}</div>
              </div>
              <UnpinButton conversationId={conversationId} messageId={pin.message_id} pinned={`${pin.sender_display_name}, ${pin.preview_text}`} />
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
