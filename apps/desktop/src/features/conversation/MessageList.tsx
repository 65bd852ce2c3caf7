import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { MessageRecord, RecordId } from '../../api/records';
import { useClientStore } from '../../store';
import { groupContinuations, searchMessages } from './conversationRows';
import { MessageRow } from './MessageRow';
import { PollCard } from './PollCard';

const NO_MESSAGES: MessageRecord[] = [];
/** Polls standing above the messages. */
const SHOWN_POLLS = 3;
/**
 * Rows built in the opening frame, from the end: the page the service hands out on opening, and
 * more than the tallest window holds of the shortest rows, so the reader sees a full list at once.
 */
export const FIRST_ROWS = 60;
/** Rows above them added per idle moment until none is left out. */
export const LATER_ROWS = 40;

/** Runs `work` when the page is idle (soon regardless); answers the cancel. */
function whenIdle(work: () => void): () => void {
  if (typeof requestIdleCallback === 'function') {
    const id = requestIdleCallback(work, { timeout: 200 });
    return () => cancelIdleCallback(id);
  }
  const id = setTimeout(work, 0);
  return () => clearTimeout(id);
}

export function MessageList({ conversationId, query }: { conversationId: RecordId; query: string }) {
  const messages = useClientStore((s) => s.messagesByConv[conversationId] ?? NO_MESSAGES);
  const polls = useClientStore((s) => s.polls);
  const ownId = useClientStore((s) => s.user?.id ?? null);
  const bubbles = useClientStore((s) => s.chatStyle === 'bubbles' && s.activeServerId === null);
  const gameMode = useClientStore((s) => s.gameMode);
  const dataSaver = useClientStore((s) => s.dataSaverMode);
  const holo = useClientStore((s) => s.user !== null && s.cosmeticsByUser[s.user.id]?.chat_bubble_css === 'bubble-holo');
  const end = useRef<HTMLDivElement>(null);
  const list = useRef<HTMLOListElement>(null);
  // Set by the scroll rule, cleared when the reader scrolls by hand: while set, rows that grow after
  // the scroll (pictures arriving, rows measured on first sight) keep the end in view.
  const pinned = useRef(false);

  const shown = useMemo(() => searchMessages(messages, query), [messages, query]);
  const continuations = useMemo(() => groupContinuations(shown), [shown]);
  const byId = useMemo(() => new Map(messages.map((m) => [m.id, m])), [messages]);

  // Opening a conversation (or its first messages arriving) builds only the rows at its end, where
  // the list stands; the rows above follow in idle moments, so a switch paints without waiting for
  // two hundred rows. The count left out is kept from the start of the list: messages arriving at
  // the end show at once.
  const rowWindow = useRef({ conversationId, hidden: 0, empty: true });
  if (rowWindow.current.conversationId !== conversationId || (rowWindow.current.empty && shown.length > 0)) {
    rowWindow.current = { conversationId, hidden: Math.max(0, shown.length - FIRST_ROWS), empty: shown.length === 0 };
  }
  const hidden = Math.min(rowWindow.current.hidden, shown.length);
  const [, grow] = useState(0);
  useEffect(() => {
    if (hidden === 0) return undefined;
    return whenIdle(() => {
      rowWindow.current.hidden = Math.max(0, hidden - LATER_ROWS);
      grow((n) => n + 1);
    });
  }, [conversationId, hidden]);

  // Gaining or losing a message changes the count or an end of the list; edits and reactions do not.
  const membership = `${messages.length}:${messages[0]?.id ?? ''}:${messages[messages.length - 1]?.id ?? ''}`;
  const searching = query.trim() !== '';
  // At most one scroll per frame: a burst of arriving messages would otherwise restart it for each.
  const frame = useRef<{ id: number; behavior: ScrollBehavior } | null>(null);
  const scrollToEnd = (behavior: ScrollBehavior) => {
    if (frame.current) {
      if (behavior === 'smooth') frame.current.behavior = 'smooth';
      return;
    }
    const pending = { id: 0, behavior };
    pending.id = requestAnimationFrame(() => {
      frame.current = null;
      end.current?.scrollIntoView({ behavior: pending.behavior, block: 'end' });
    });
    frame.current = pending;
  };
  useEffect(
    () => () => {
      if (frame.current) cancelAnimationFrame(frame.current.id);
    },
    [],
  );

  useEffect(() => {
    // With a query set the list stays where the reader put it.
    pinned.current = !searching;
    if (searching) return;
    scrollToEnd(gameMode ? 'auto' : 'smooth');
  }, [membership, conversationId, gameMode, searching]);

  useEffect(() => {
    const element = list.current;
    if (!element || typeof ResizeObserver === 'undefined') return undefined;
    const observer = new ResizeObserver(() => {
      if (pinned.current) scrollToEnd('auto');
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  const letGo = () => {
    pinned.current = false;
  };

  return (
    <div
      data-part="message-area"
      class="min-h-0 flex-1 overflow-y-auto pb-3"
      onWheel={letGo}
      onTouchMove={letGo}
      onMouseDown={letGo}
      onKeyDown={letGo}
    >
      {polls.slice(0, SHOWN_POLLS).map((poll) => (
        <PollCard key={poll.id} conversationId={conversationId} poll={poll} />
      ))}
      <ol ref={list} data-part="message-list" class="flex flex-col pt-2">
        {shown.slice(hidden).map((message, at) => (
          <MessageRow
            key={message.id}
            conversationId={conversationId}
            message={message}
            continues={continuations[hidden + at]}
            own={ownId !== null && message.sender_id === ownId}
            bubbles={bubbles}
            dataSaver={dataSaver}
            holo={holo}
            repliedTo={message.reply_to_message_id ? byId.get(message.reply_to_message_id) : undefined}
          />
        ))}
      </ol>
      <div ref={end} data-part="message-end" class="h-px" />
    </div>
  );
}
