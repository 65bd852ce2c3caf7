import type { MessageRecord, ReactionEntry, RecordId } from '../../api/records';
import { useGuardedPress } from '../../ui';
import { conversationActions } from './actions';

function Chip({ conversationId, message, reaction }: { conversationId: RecordId; message: MessageRecord; reaction: ReactionEntry }) {
  // One toggle at a time: a double click does not add and take back in one go.
  const { busy, press } = useGuardedPress(() => conversationActions.toggleReaction(conversationId, message, reaction.emoji_key));
  return (
    <button
      type="button"
      data-emoji={reaction.emoji_key}
      data-mine={reaction.reacted_by_me}
      aria-pressed={reaction.reacted_by_me}
      aria-busy={busy || undefined}
      class={`t-smooth inline-flex items-center gap-1 rounded-full border px-2 py-0.5 text-xs font-semibold ${
        reaction.reacted_by_me ? 'border-accent bg-accent-soft text-accent-text' : 'border-line bg-surface text-ink-muted hover:border-line-strong'
      }`}
      onClick={press}
    >
      {reaction.emoji_key} {reaction.count}
    </button>
  );
}

export function ReactionChips({ conversationId, message, align }: { conversationId: RecordId; message: MessageRecord; align?: 'end' }) {
  if (message.reactions.length === 0) return null;
  return (
    <div data-part="reactions" class={`mt-1 flex flex-wrap gap-1 ${align === 'end' ? 'justify-end' : ''}`}>
      {message.reactions.map((r) => (
        <Chip key={r.emoji_key} conversationId={conversationId} message={message} reaction={r} />
      ))}
    </div>
  );
}
