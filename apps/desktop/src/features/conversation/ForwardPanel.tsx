import X from 'lucide-react/icons/x';
import type { ConversationSummary } from '../../api/records';
import { useRowsBuiltAhead } from '../../lib/useRowsBuiltAhead';
import { useGuardedPress, usePanelFocus } from '../../ui';
import { forwardTargetName } from './conversationActions';
import { useConversationActions, useConversationStore } from './conversationContext';

/** Targets built at first: more than the panel shows. */
export const FIRST_FORWARD_ROWS = 40;
/** Targets added at a time once the reader or the keyboard nears the end of those built. */
export const LATER_FORWARD_ROWS = 40;

function TargetButton({ target, name }: { target: ConversationSummary; name: string }) {
  const conversationActions = useConversationActions();
  const { busy, press } = useGuardedPress(() => {
    const source = conversationActions.store.getState().forwardSource;
    return source ? conversationActions.forward(source, target) : undefined;
  });
  return (
    <button
      type="button"
      data-forward-target={target.id}
      aria-busy={busy || undefined}
      class="t-smooth truncate rounded-lg border border-line bg-surface px-2.5 py-1.5 text-left text-xs font-semibold text-ink hover:border-accent"
      onClick={press}
    >
      ↪ {name}
    </button>
  );
}

/**
 * The conversations to forward to. Opened from a message's bar, it takes the focus on its first
 * conversation, Escape closes it, and once it goes the focus goes back to the message.
 */
function ForwardTargets() {
  const conversationActions = useConversationActions();
  const conversations = useConversationStore((s) => s.conversations);
  const selfId = useConversationStore((s) => s.user?.id);
  const close = () => conversationActions.store.getState().setForwardSource(null);
  const panel = usePanelFocus<HTMLElement>(close, (element) => element.querySelector<HTMLElement>('[data-forward-target]'));
  // Thousands of conversations build the targets near the panel's view, as the conversation list
  // does: each is a button with its own hooks, and all of them at once held the page when the panel
  // opened.
  const rows = useRowsBuiltAhead<HTMLDivElement, HTMLSpanElement>('', conversations.length, FIRST_FORWARD_ROWS, LATER_FORWARD_ROWS);
  const onTargetFocus = (event: FocusEvent) => {
    const id = (event.target as HTMLElement).closest<HTMLElement>('[data-forward-target]')?.dataset.forwardTarget;
    if (id !== undefined) rows.focused(conversations.findIndex((c) => c.id === id));
  };
  return (
    <section ref={panel.ref} onKeyDown={panel.onKeyDown} tabIndex={-1} data-part="forward-panel" class="mx-4 mb-2 rounded-2xl border border-line bg-surface-2 p-3 outline-none">
      <div class="mb-2 flex items-center justify-between">
        <h3 class="text-xs font-bold text-ink">Mesajı Hangi Sohbete İletmek İstiyorsun?</h3>
        <button type="button" aria-label="Kapat" class="rounded-md p-1 text-ink-soft hover:bg-hover" onClick={close}>
          <X size={14} />
        </button>
      </div>
      <div ref={rows.root} onFocusIn={onTargetFocus} class="grid max-h-32 grid-cols-2 gap-1.5 overflow-y-auto">
        {conversations.slice(0, rows.built).map((c) => (
          <TargetButton key={c.id} target={c} name={forwardTargetName(c, selfId)} />
        ))}
        {rows.built < conversations.length ? <span ref={rows.end} aria-hidden="true" data-part="rows-below" class="col-span-2 h-px" /> : null}
      </div>
    </section>
  );
}

export function ForwardPanel() {
  const sourceId = useConversationStore((s) => s.forwardSource?.id ?? null);
  // Another message's forward asked for while the panel is open starts it over, the focus in it again.
  return sourceId === null ? null : <ForwardTargets key={sourceId} />;
}
