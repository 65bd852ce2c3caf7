import type { MessageRecord, ReactionEntry, RecordId } from '../../api/records';
import { useGuardedPress } from '../../ui';
import { useConversationActions } from './conversationContext';
import { boundedList, SHOWN_REACTIONS_MAX } from './conversationRows';

const CHIP = 'inline-flex items-center gap-1 rounded-full border px-2 py-0.5 text-xs font-semibold';

function Chip({ conversationId, message, reaction }: { conversationId: RecordId; message: MessageRecord; reaction: ReactionEntry }) {
  const conversationActions = useConversationActions();
  // One toggle at a time: a double click does not add and take back in one go.
  const { busy, press } = useGuardedPress(() => conversationActions.toggleReaction(conversationId, message, reaction.emoji_key));
  return (
    <button
      type="button"
      data-emoji={reaction.emoji_key}
      data-mine={reaction.reacted_by_me}
      aria-pressed={reaction.reacted_by_me}
      aria-busy={busy || undefined}
      class={`t-smooth ${CHIP} ${
        reaction.reacted_by_me ? 'border-accent bg-accent-soft text-accent-text' : 'border-line bg-surface text-ink-muted hover:border-line-strong'
      }`}
      onClick={press}
    >
      {reaction.emoji_key} {reaction.count}
    </button>
  );
}

/**
 * The message's reactions, at most SHOWN_REACTIONS_MAX chips and "+N" for the rest. With `keepLine`
 * an empty line keeps the height of a chip.
 */
export function ReactionChips({ conversationId, message, align, keepLine = false }: { conversationId: RecordId; message: MessageRecord; align?: 'end'; keepLine?: boolean }) {
  if (message.reactions.length === 0) {
    return keepLine ? (
      <div data-part="reactions-space" aria-hidden="true" class="invisible mt-1 flex">
        <span class={`${CHIP} border-transparent`}>&nbsp;</span>
      </div>
    ) : null;
  }
  const { shown, more } = boundedList(message.reactions, SHOWN_REACTIONS_MAX);
  return (
    <div data-part="reactions" class={`mt-1 flex flex-wrap gap-1 ${align === 'end' ? 'justify-end' : ''}`}>
      {shown.map((r) => (
        <Chip key={r.emoji_key} conversationId={conversationId} message={message} reaction={r} />
      ))}
      {more > 0 ? (
        <span data-part="more-reactions" class={`${CHIP} border-line bg-surface text-ink-soft`}>
          +{more}
        </span>
      ) : null}
    </div>
  );
}
