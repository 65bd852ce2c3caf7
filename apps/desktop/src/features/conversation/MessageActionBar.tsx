import BellRing from 'lucide-react/icons/bell-ring';
import Copy from 'lucide-react/icons/copy';
import Forward from 'lucide-react/icons/forward';
import Languages from 'lucide-react/icons/languages';
import Pencil from 'lucide-react/icons/pencil';
import Pin from 'lucide-react/icons/pin';
import Reply from 'lucide-react/icons/reply';
import SmilePlus from 'lucide-react/icons/smile-plus';
import Trash2 from 'lucide-react/icons/trash-2';
import type { ComponentChildren } from 'preact';
import type { MessageRecord, RecordId } from '../../api/records';
import { isPlainKey, rovingTarget, useGuardedPress } from '../../ui';
import type { ClientStoreApi } from '../../store';
import { focusComposer } from '../composer';
import { useConversationActions, useConversationStore } from './conversationContext';
import { messageQuickEmojis } from './messageActionsLogic';

function BarButton({
  title,
  onClick,
  danger,
  pressed,
  children,
}: {
  title: string;
  onClick: () => unknown;
  danger?: boolean;
  /** A toggle's state: read as pressed or not, and drawn highlighted while pressed. */
  pressed?: boolean;
  children: ComponentChildren;
}) {
  const { busy, press } = useGuardedPress(onClick);
  const tone = danger ? 'text-danger hover:bg-hover' : pressed ? 'bg-accent-soft text-accent-text' : 'text-ink-soft hover:bg-hover hover:text-ink';
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      aria-pressed={pressed}
      aria-busy={busy || undefined}
      data-action={title}
      class={`t-smooth flex h-7 min-w-7 items-center justify-center rounded-lg px-1 text-[0.9375rem] ${tone}`}
      onClick={press}
    >
      {children}
    </button>
  );
}

/** A reply is written in the composer: the focus goes there at once. */
function reply(store: ClientStoreApi, message: MessageRecord) {
  store.getState().setReplyTarget(message);
  focusComposer();
}

/** The label the bar's toolbar is read by, apart from the row's own reading. */
export const MESSAGE_ACTIONS_LABEL = 'Mesaj işlemleri';

/**
 * Left and Right (Home, End) move between the bar's buttons, as in any toolbar; each button stays a
 * Tab stop too, so the keyboard reaches the bar from its row by Tab alone.
 */
function onBarKey(event: KeyboardEvent) {
  if (!isPlainKey(event)) return;
  const buttons = Array.from((event.currentTarget as HTMLElement).querySelectorAll<HTMLElement>('button'));
  const to = rovingTarget(event.key, buttons.indexOf(event.target as HTMLElement), buttons.length, { orientation: 'horizontal', wrap: true });
  if (to === null) return;
  event.preventDefault();
  buttons[to].focus();
}

/** The row's hover bar: reactions for everyone, edit and delete for the author only. */
export function MessageActionBar({ conversationId, message, own, bubbles }: { conversationId: RecordId; message: MessageRecord; own: boolean; bubbles: boolean }) {
  const actions = useConversationActions();
  const store = actions.store.getState;
  const hasContent = message.content !== '';
  // The toggles say their state: the user's own reaction given, the message pinned, its translation shown.
  const pinned = useConversationStore((s) => s.pins.some((p) => p.message_id === message.id));
  const translated = useConversationStore((s) => s.translations[message.id] !== undefined);
  return (
    <div
      data-part="message-actions"
      role="toolbar"
      aria-label={MESSAGE_ACTIONS_LABEL}
      onKeyDown={onBarKey}
      // Inside its own row, never over the message above (its time and reactions sit at its foot);
      // beside an own bubble it takes the free side, the left. A row narrower than the bar (a small
      // window, large text) wraps it onto more lines instead of pushing its ends out of the list.
      class={`t-float absolute top-0 ${own && bubbles ? 'left-3' : 'right-3'} z-10 flex max-w-[calc(100%-1.5rem)] flex-wrap items-center gap-0.5 rounded-xl border border-line bg-surface p-0.5 shadow-lg`}
    >
      {messageQuickEmojis.map((emoji) => (
        <BarButton key={emoji} title={emoji} pressed={message.reactions.some((r) => r.emoji_key === emoji && r.reacted_by_me)} onClick={() => actions.toggleReaction(conversationId, message, emoji)}>
          {emoji}
        </BarButton>
      ))}
      <BarButton title="Tüm Emojiler" onClick={() => store().openEmojiPicker(message.id)}>
        <SmilePlus size={15} />
      </BarButton>
      <span aria-hidden="true" class="mx-0.5 h-4 w-px bg-line" />
      <BarButton title="Yanıtla" onClick={() => reply(actions.store, message)}>
        <Reply size={15} />
      </BarButton>
      <BarButton title="Mesajı Sabitle / Kaldır" pressed={pinned} onClick={() => actions.togglePin(conversationId, message.id)}>
        <Pin size={15} />
      </BarButton>
      {hasContent ? (
        <>
          <BarButton title="Metni Kopyala" onClick={() => actions.copyMessage(message.content)}>
            <Copy size={15} />
          </BarButton>
          <BarButton title="Başka Sohbete İlet" onClick={() => store().setForwardSource(message)}>
            <Forward size={15} />
          </BarButton>
          <BarButton title="Tek Tıkla Çevir" pressed={translated} onClick={() => actions.translate(message)}>
            <Languages size={15} />
          </BarButton>
          <BarButton title="30 Dk Sonra Bana Hatırlat" onClick={() => actions.remind(conversationId, message)}>
            <BellRing size={15} />
          </BarButton>
        </>
      ) : null}
      {own && hasContent ? (
        <BarButton title="Düzenle" onClick={() => store().setEditing({ messageId: message.id, text: message.content })}>
          <Pencil size={15} />
        </BarButton>
      ) : null}
      {own ? (
        <BarButton title="Sil" danger onClick={() => actions.deleteMessage(conversationId, message.id)}>
          <Trash2 size={15} />
        </BarButton>
      ) : null}
    </div>
  );
}
