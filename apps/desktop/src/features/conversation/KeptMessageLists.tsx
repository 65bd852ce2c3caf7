import { useRef } from 'preact/hooks';
import type { RecordId } from '../../api/records';
import { MessageList } from './MessageList';

/** Lists kept built besides the open one, for going back and forth between recent conversations. */
export const KEPT_LISTS = 2;

/**
 * The open conversation's message list, with the lists of the last conversations before it kept
 * built and hidden: switching back shows a list already laid out instead of building its rows
 * again. The open one comes first in the order of use; the oldest beyond the limit goes.
 */
export function KeptMessageLists({ conversationId, query }: { conversationId: RecordId; query: string }) {
  const recent = useRef<RecordId[]>([]);
  if (recent.current[0] !== conversationId) {
    recent.current = [conversationId, ...recent.current.filter((id) => id !== conversationId)].slice(0, KEPT_LISTS + 1);
  }
  // Keyed and in a stable order (not the order of use), so that a switch moves no list in the page.
  const kept = [...recent.current].sort();
  return (
    <div class="relative flex min-h-0 flex-1 flex-col">
      {kept.map((id) => (
        <MessageList key={id} conversationId={id} query={id === conversationId ? query : ''} active={id === conversationId} />
      ))}
    </div>
  );
}
