import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { PollRecord } from '../../api/endpoints';
import type { MessageRecord, RecordId } from '../../api/records';
import { whenNearView } from '../../lib/nearView';
import { prefersReducedMotion } from '../../lib/reducedMotion';
import { focusBeyond, focusIsLost, isPlainKey, rovingTarget, tabbablesIn } from '../../ui';
import { groupContinuations, searchMessages } from './conversationRows';
import { MessageRow } from './MessageRow';
import { PollCard } from './PollCard';
import { useConversationStore } from './conversationContext';

const NO_MESSAGES: MessageRecord[] = [];
/** Polls standing above the messages. */
const SHOWN_POLLS = 3;
/**
 * Rows built when a conversation opens, from the end: more than the tallest window holds of the
 * shortest rows, so the reader sees a full list at once.
 */
export const FIRST_ROWS = 40;
/** Rows added above at a time once the reader nears the top of those built. */
export const LATER_ROWS = 40;

/** The polls above the messages and the one just created, which stands where new messages appear. */
function placePolls(polls: PollRecord[], fresh: RecordId | null): { above: PollRecord[]; created: PollRecord | null } {
  const created = fresh === null ? null : (polls.find((p) => p.id === fresh) ?? null);
  if (!created) return { above: polls.slice(0, SHOWN_POLLS), created: null };
  return { above: polls.filter((p) => p !== created).slice(0, SHOWN_POLLS - 1), created };
}

export const MESSAGE_GAP_TEXT = 'Bağlantı koptuğu sırada gelen bazı eski mesajlar gösterilemiyor.';
/** Shown in place of an empty list while its history could not be loaded and is tried again. */
export const HISTORY_FAILED_TEXT = 'Mesaj geçmişi yüklenemedi, yeniden deneniyor...';

export interface MessageListProps {
  conversationId: RecordId;
  query: string;
  /**
   * The open conversation's list (the default). An inactive one stays built but hidden, skipped
   * by style, layout and paint, out of reach of the pointer, the keyboard and assistive tools.
   */
  active?: boolean;
}

export function MessageList({ conversationId, query, active = true }: MessageListProps) {
  const messages = useConversationStore((s) => s.messagesByConv[conversationId] ?? NO_MESSAGES);
  const gapBefore = useConversationStore((s) => s.messageGaps[conversationId] ?? null);
  const historyFailed = useConversationStore((s) => s.historyFailed[conversationId] === true);
  const polls = useConversationStore((s) => s.polls);
  const freshPoll = useConversationStore((s) => s.freshPoll);
  const ownId = useConversationStore((s) => s.user?.id ?? null);
  const ownAvatar = useConversationStore((s) => s.user?.avatar_url ?? null);
  const ownName = useConversationStore((s) => (s.user ? s.user.display_name || s.user.username : null));
  const bubbles = useConversationStore((s) => s.chatStyle === 'bubbles' && s.activeServerId === null);
  const gameMode = useConversationStore((s) => s.gameMode);
  const dataSaver = useConversationStore((s) => s.dataSaverMode);
  const holo = useConversationStore((s) => s.user !== null && s.cosmeticsByUser[s.user.id]?.chat_bubble_css === 'bubble-holo');
  // What the rows show from the rest of the store is chosen here once, not by hooks in every row.
  const editingId = useConversationStore((s) => s.editing?.messageId ?? null);
  const translations = useConversationStore((s) => s.translations);
  const cosmeticsByUser = useConversationStore((s) => s.cosmeticsByUser);
  const area = useRef<HTMLDivElement>(null);
  const above = useRef<HTMLDivElement>(null);
  const list = useRef<HTMLOListElement>(null);

  const shown = useMemo(() => searchMessages(messages, query), [messages, query]);
  const continuations = useMemo(() => groupContinuations(shown), [shown]);
  const byId = useMemo(() => new Map(messages.map((m) => [m.id, m])), [messages]);
  const searching = query.trim() !== '';

  // Opening a conversation (or its first messages arriving, or a new search) builds only the rows
  // at its end, where the list stands; the rows above are built as the reader scrolls near them,
  // so a switch lays out one screen of rows instead of two hundred. The count left out is kept
  // from the start of the list: messages arriving at the end show at once.
  const windowKey = `${conversationId}\n${query.trim()}`;
  const rowWindow = useRef({ key: windowKey, hidden: 0, empty: true });
  if (rowWindow.current.key !== windowKey || (rowWindow.current.empty && shown.length > 0)) {
    rowWindow.current = { key: windowKey, hidden: Math.max(0, shown.length - FIRST_ROWS), empty: shown.length === 0 };
  }
  const hidden = Math.min(rowWindow.current.hidden, shown.length);
  const [, grow] = useState(0);
  useEffect(() => {
    if (hidden === 0 || !area.current || !above.current) return undefined;
    return whenNearView(area.current, above.current, () => {
      rowWindow.current.hidden = Math.max(0, hidden - LATER_ROWS);
      grow((n) => n + 1);
    }, 'above');
  }, [windowKey, hidden]);

  // The list is one tab stop: the row the arrow keys last reached, or the newest one. A key that
  // goes above the rows built builds them first, then the focus follows once they are laid out.
  // A chosen row that goes (deleted) hands the stop to the row that took its place.
  const [chosenId, choose] = useState<RecordId | null>(null);
  const chosenPlace = useRef(-1);
  const chosenAt = chosenId === null ? -1 : shown.findIndex((m) => m.id === chosenId);
  if (chosenAt >= 0) chosenPlace.current = chosenAt;
  const currentAt = chosenAt >= 0 ? chosenAt : chosenId !== null && chosenPlace.current >= 0 ? Math.min(chosenPlace.current, shown.length - 1) : shown.length - 1;
  const currentId = shown[currentAt]?.id ?? null;
  const focusAfterBuild = useRef<RecordId | null>(null);
  // Set while the focus is in the list. When a focused row is taken away (its message deleted from
  // its own bar) the focus falls to the page, with no event or with a blur to nowhere depending on
  // the engine; the list then gives it to the row that took the place.
  const holdsFocus = useRef(false);
  const rowElement = (id: RecordId) => list.current?.querySelector<HTMLElement>(`[data-message-id="${CSS.escape(id)}"]`) ?? null;
  useLayoutEffect(() => {
    const id = focusAfterBuild.current;
    if (id !== null) {
      const row = rowElement(id);
      if (!row) return;
      focusAfterBuild.current = null;
      row.focus();
      return;
    }
    if (active && holdsFocus.current && currentId !== null && focusIsLost()) rowElement(currentId)?.focus();
  });
  // Tab walks the controls of the row holding the focus, then leaves the list: the other rows'
  // names, links and chips are reached through their rows, not one Tab each.
  const onTab = (event: KeyboardEvent) => {
    const ownRow = (event.target as HTMLElement).closest<HTMLElement>('[data-message-id]');
    if (!ownRow || ownRow.parentElement !== event.currentTarget) return;
    const stops = tabbablesIn(ownRow);
    const leaving = event.shiftKey ? event.target === ownRow : event.target === stops[stops.length - 1];
    if (leaving && focusBeyond(event.currentTarget as HTMLElement, event.shiftKey ? -1 : 1)) event.preventDefault();
  };
  const onRowKey = (event: KeyboardEvent) => {
    if (event.key === 'Tab' && !event.altKey && !event.ctrlKey && !event.metaKey) {
      onTab(event);
      return;
    }
    const row = event.target as HTMLElement;
    // Keys pressed inside a row (its bar, its edit box, a link) are the row's own.
    if (row.parentElement !== event.currentTarget || row.dataset.messageId === undefined || !isPlainKey(event)) return;
    const from = shown.findIndex((m) => m.id === row.dataset.messageId);
    const to = rovingTarget(event.key, from, shown.length, { orientation: 'vertical', wrap: false });
    if (to === null) return;
    event.preventDefault();
    const id = shown[to].id;
    choose(id);
    if (to >= hidden) {
      rowElement(id)?.focus();
      return;
    }
    rowWindow.current.hidden = Math.min(to, Math.max(0, hidden - LATER_ROWS));
    focusAfterBuild.current = id;
    grow((n) => n + 1);
  };
  const focusArrivals = useRef(0);
  // Tab from a control before the list (or Shift+Tab from one after it) lands on some row's first
  // or last control: the list's stop is its current row, so the focus goes there instead. A press
  // of the pointer goes where it was pressed.
  const pressed = useRef(false);
  const onRowFocus = (event: FocusEvent) => {
    holdsFocus.current = true;
    focusArrivals.current += 1;
    const from = event.relatedTarget as Node | null;
    const row = (event.target as HTMLElement).closest<HTMLElement>('[data-message-id]');
    const id = row?.dataset.messageId;
    if (!pressed.current && from !== null && !(event.currentTarget as HTMLElement).contains(from) && currentId !== null && id !== currentId) {
      const stop = rowElement(currentId);
      if (stop) {
        stop.focus();
        return;
      }
    }
    pressed.current = false;
    if (id !== undefined && id !== currentId) choose(id);
  };
  const onListBlur = (event: FocusEvent) => {
    const to = event.relatedTarget as Node | null;
    if ((event.currentTarget as HTMLElement).contains(to)) return;
    if (to !== null) {
      holdsFocus.current = false;
      return;
    }
    // Going nowhere: the window lost the focus, the page's blank was clicked, or (in engines that
    // tell) the focused row is being taken away. The list's update after a removal comes first.
    const arrivals = focusArrivals.current;
    setTimeout(() => {
      if (focusArrivals.current === arrivals) holdsFocus.current = false;
    }, 0);
  };

  // The list is laid out from its end (a reversed column): it opens at its last row and stays
  // there while rows above it are built or grow, without reading the layout back.
  // Gaining or losing a message changes the count or an end of the list; edits and reactions do not.
  const membership = `${messages.length}:${messages[0]?.id ?? ''}:${messages[messages.length - 1]?.id ?? ''}`;
  // At most one scroll per frame: a burst of arriving messages would otherwise restart it for each.
  const frame = useRef<{ id: number; behavior: ScrollBehavior } | null>(null);
  const scrollToEnd = (behavior: ScrollBehavior) => {
    if (frame.current) {
      if (behavior === 'auto') frame.current.behavior = 'auto';
      return;
    }
    const pending = { id: 0, behavior };
    pending.id = requestAnimationFrame(() => {
      frame.current = null;
      const element = area.current;
      // The end of a reversed column is at 0; a list already there needs no scroll.
      if (element && Math.abs(element.scrollTop) >= 1) element.scrollTo({ top: 0, behavior: pending.behavior });
    });
    frame.current = pending;
  };
  useEffect(
    () => () => {
      if (frame.current) cancelAnimationFrame(frame.current.id);
    },
    [],
  );

  // Another conversation opens at its end at once (there is nothing of it above to glide over);
  // otherwise smoothly, or at once in game mode and for someone who asked for less motion. With a
  // query set the list stays where the reader put it.
  const freshPollId = active ? (freshPoll?.id ?? null) : null;
  const scrolledFor = useRef<RecordId | null>(null);
  useEffect(() => {
    if (!active) {
      scrolledFor.current = null;
      return;
    }
    const switched = scrolledFor.current !== conversationId;
    scrolledFor.current = conversationId;
    if (!searching) scrollToEnd(switched || gameMode || prefersReducedMotion() ? 'auto' : 'smooth');
  }, [active, membership, conversationId, gameMode, searching, freshPollId]);

  // Polls belong to the open conversation.
  const { above: pollsAbove, created } = active ? placePolls(polls, freshPollId) : { above: [], created: null };
  const createdCard = created ? (
    <li key={`poll-${created.id}`} data-part="created-poll" class="list-none">
      <PollCard conversationId={conversationId} poll={created} />
    </li>
  ) : null;
  const rows = shown.slice(hidden);
  // After the row that was last when it was created; at the end when that row is not shown.
  const createdAfter = created && freshPoll?.afterMessageId && rows.some((m) => m.id === freshPoll.afterMessageId) ? freshPoll.afterMessageId : null;

  return (
    <div
      data-part={active ? 'message-area' : 'message-area-kept'}
      ref={area}
      inert={!active}
      aria-hidden={active ? undefined : 'true'}
      class={`flex min-h-0 flex-1 flex-col-reverse overflow-y-auto ${active ? '' : 'invisible absolute inset-0 [content-visibility:hidden]'}`}
    >
      <div class="mb-auto pb-3">
        {pollsAbove.map((poll) => (
          <PollCard key={poll.id} conversationId={conversationId} poll={poll} />
        ))}
        {hidden > 0 ? <div ref={above} data-part="rows-above" class="h-px" /> : null}
        {historyFailed && active ? (
          <p role="status" data-part="history-failed" class="mx-4 my-2 rounded-xl border border-dashed border-line px-4 py-2 text-center text-xs text-ink-muted">
            {HISTORY_FAILED_TEXT}
          </p>
        ) : null}
        <ol
          ref={list}
          data-part={active ? 'message-list' : 'message-list-kept'}
          aria-label="Mesajlar"
          class="flex flex-col pt-2"
          onKeyDown={onRowKey}
          onFocusIn={onRowFocus}
          onFocusOut={onListBlur}
          onPointerDown={() => {
            pressed.current = true;
          }}
          onPointerUp={() => {
            setTimeout(() => {
              pressed.current = false;
            }, 0);
          }}
        >
          {rows.map((message, at) => {
            const own = ownId !== null && message.sender_id === ownId;
            const row = (
              <MessageRow
                key={message.id}
                conversationId={conversationId}
                message={message}
                continues={message.id === gapBefore ? false : continuations[hidden + at]}
                own={own}
                bubbles={bubbles}
                dataSaver={dataSaver}
                holo={holo}
                repliedTo={message.reply_to_message_id ? byId.get(message.reply_to_message_id) : undefined}
                editing={editingId === message.id}
                translation={translations[message.id]}
                cosmetics={message.sender_id ? cosmeticsByUser[message.sender_id] : undefined}
                ownAvatar={own ? ownAvatar : null}
                ownName={own ? ownName : null}
                current={message.id === currentId}
              />
            );
            // Messages missed while the connection was down that the service could not give back:
            // the two sides are not joined as if nothing were between them.
            const gap =
              message.id === gapBefore && !searching ? (
                <li key={`gap-${message.id}`} data-part="message-gap" class="mx-4 my-2 list-none rounded-xl border border-dashed border-line px-4 py-2 text-center text-xs text-ink-muted">
                  {MESSAGE_GAP_TEXT}
                </li>
              ) : null;
            const placed = gap ? [gap, row] : row;
            return message.id === createdAfter ? [placed, createdCard].flat() : placed;
          })}
          {created && createdAfter === null ? createdCard : null}
        </ol>
        <div data-part={active ? 'message-end' : undefined} class="h-px" />
      </div>
    </div>
  );
}
