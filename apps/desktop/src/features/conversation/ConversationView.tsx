// The conversation column: the open conversation's title, its loaded messages and who is typing.
// It never loads messages itself; the shell opens a conversation and the store holds what to show.

import type { RecordId } from '../../api/records';
import { useClientStore } from '../../store';
import { EmptyState } from '../../ui';

export interface ConversationViewProps {
  onStartDmCall(conversationId: RecordId, label: string, video?: boolean): void;
  onToggleCamera(): void;
  onOpenServer(serverId: RecordId): void;
}

const NO_MESSAGES: never[] = [];
const NOBODY: never[] = [];

export function ConversationView(_props: ConversationViewProps) {
  const conversationId = useClientStore((s) => s.activeConversationId);
  const title = useClientStore((s) => s.activeChannelName);
  const messages = useClientStore((s) => (conversationId ? (s.messagesByConv[conversationId] ?? NO_MESSAGES) : NO_MESSAGES));
  const typing = useClientStore((s) => (conversationId ? (s.typingByConv[conversationId] ?? NOBODY) : NOBODY));

  if (!conversationId) {
    return (
      <main data-part="conversation" class="flex min-w-0 flex-1 items-center justify-center">
        <EmptyState title="Bir sohbet seç">Soldaki listeden bir sohbet veya kanal seçerek mesajlaşmaya başla.</EmptyState>
      </main>
    );
  }
  return (
    <main data-part="conversation" data-conversation-id={conversationId} class="flex min-w-0 flex-1 flex-col">
      <header class="flex h-14 shrink-0 items-center border-b border-line px-5">
        <h1 data-part="conversation-title" class="font-display truncate text-base font-bold text-ink">
          {title ?? ''}
        </h1>
      </header>
      <ol data-part="message-list" class="flex min-h-0 flex-1 flex-col gap-1.5 overflow-y-auto px-5 py-4">
        {messages.map((m) => (
          <li key={m.id} data-message-id={m.id} class="text-sm text-ink">
            <span class="mr-2 font-semibold text-ink-muted">{m.sender_display_name || m.sender_username || ''}</span>
            <span data-part="message-text">{m.content}</span>
          </li>
        ))}
      </ol>
      <p data-part="typing" data-typing={typing.join(",")} class="h-6 shrink-0 px-5 text-xs text-ink-soft">
        {typing.length > 0 ? `${typing.length === 1 ? 'Biri' : `${typing.length} kişi`} yazıyor...` : ''}
      </p>
    </main>
  );
}
