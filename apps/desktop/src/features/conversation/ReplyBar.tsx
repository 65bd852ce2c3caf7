import X from 'lucide-react/icons/x';
import { focusComposer, REPLY_NOTE_ID } from '../composer';
import { ANNOUNCED_TEXT_MAX, boundedText, typingLine } from './conversationRows';
import type { RecordId } from '../../api/records';
import { useConversationActions, useConversationStore } from './conversationContext';

const NOBODY: RecordId[] = [];

export function TypingLine({ conversationId }: { conversationId: RecordId }) {
  const typing = useConversationStore((s) => s.typingByConv[conversationId] ?? NOBODY);
  const ownId = useConversationStore((s) => s.user?.id);
  const typers = typing.filter((id) => id !== ownId);
  const text = typingLine(typers.length);
  return (
    <div data-part="typing" data-typing={typers.join(',')} class="flex h-5 shrink-0 items-center gap-1.5 px-5 text-[0.6875rem] text-ink-soft">
      {text ? (
        <>
          <span class="flex gap-0.5">
            <span class="typing-dot" />
            <span class="typing-dot" />
            <span class="typing-dot" />
          </span>
          {text}
        </>
      ) : null}
    </div>
  );
}

export function ReplyBar() {
  const conversationActions = useConversationActions();
  const target = useConversationStore((s) => s.replyTarget);
  if (!target) return null;
  return (
    <div data-part="reply-bar" class="mx-4 mb-1.5 flex items-center gap-2 rounded-xl border-l-4 border-accent bg-surface-2 px-3 py-1.5 text-xs text-ink-muted">
      <span id={REPLY_NOTE_ID} class="min-w-0 flex-1 truncate">
        {/* One line is shown; the text box is described by these words, so a long message is cut. */}
        <b class="text-ink">{target.sender_display_name}</b> yanıtlanıyor — {boundedText(target.content, ANNOUNCED_TEXT_MAX).text}
      </span>
      <button
        type="button"
        aria-label="Yanıtı kapat"
        class="rounded-md p-1 hover:bg-hover"
        onClick={() => {
          conversationActions.store.getState().setReplyTarget(null);
          // The text goes on without the reply: the focus goes back to it, not to whatever comes
          // first in the column once the button is gone.
          focusComposer();
        }}
      >
        <X size={14} />
      </button>
    </div>
  );
}
