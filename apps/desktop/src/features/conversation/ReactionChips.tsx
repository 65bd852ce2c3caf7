import type { MessageRecord, RecordId } from '../../api/records';
import { conversationActions } from './actions';

export function ReactionChips({ conversationId, message, align }: { conversationId: RecordId; message: MessageRecord; align?: 'end' }) {
  if (message.reactions.length === 0) return null;
  return (
    <div data-part="reactions" class={`mt-1 flex flex-wrap gap-1 ${align === 'end' ? 'justify-end' : ''}`}>
      {message.reactions.map((r) => (
        <button
          key={r.emoji_key}
          type="button"
          data-emoji={r.emoji_key}
          data-mine={r.reacted_by_me}
          aria-pressed={r.reacted_by_me}
          class={`t-smooth inline-flex items-center gap-1 rounded-full border px-2 py-0.5 text-xs font-semibold ${
            r.reacted_by_me ? 'border-accent bg-accent-soft text-accent-text' : 'border-line bg-surface text-ink-muted hover:border-line-strong'
          }`}
          onClick={() => void conversationActions.toggleReaction(conversationId, message, r.emoji_key)}
        >
          {r.emoji_key} {r.count}
        </button>
      ))}
    </div>
  );
}
