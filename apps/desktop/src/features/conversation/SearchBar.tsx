import Search from 'lucide-react/icons/search';
import X from 'lucide-react/icons/x';
import { useMemo } from 'preact/hooks';
import type { MessageRecord, RecordId } from '../../api/records';
import { useConversationStore } from './conversationContext';
import { usePanelFocus } from '../../ui';
import { searchMessages } from './conversationRows';

const NO_MESSAGES: MessageRecord[] = [];

export function SearchBar({ conversationId, query, onQuery, onClose }: { conversationId: RecordId | null; query: string; onQuery(q: string): void; onClose(): void }) {
  const messages = useConversationStore((s) => (conversationId ? (s.messagesByConv[conversationId] ?? NO_MESSAGES) : NO_MESSAGES));
  const count = useMemo(() => searchMessages(messages, query).length, [messages, query]);
  const panel = usePanelFocus<HTMLDivElement>(onClose);
  return (
    <div ref={panel.ref} onKeyDown={panel.onKeyDown} data-part="search-bar" class="flex shrink-0 items-center gap-2 border-b border-line bg-surface-2 px-5 py-2">
      <Search size={15} className="text-ink-soft" />
      <input
        value={query}
        aria-label="Mesajlarda ara"
        placeholder="Mesajlarda ara..."
        class="min-w-0 flex-1 bg-transparent text-sm text-ink outline-none focus-visible:outline-2 focus-visible:outline-solid focus-visible:outline-accent"
        onInput={(e) => onQuery((e.currentTarget as HTMLInputElement).value)}
      />
      {/* A status, there from the bar's opening: the count a query leaves is said without moving the focus from the field. */}
      <span data-part="search-count" role="status" class="text-xs font-semibold text-ink-muted">
        {count} sonuç
      </span>
      <button type="button" aria-label="Aramayı kapat" class="rounded-md p-1 text-ink-soft hover:bg-hover" onClick={onClose}>
        <X size={15} />
      </button>
    </div>
  );
}
