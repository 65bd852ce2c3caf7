// "Delivered" confirmations for messages of others, sent in bounded batches.
//
// The service's confirmation takes one message id and stands for every earlier message of that
// conversation as well (the gateway hands messages over in order), so a burst in one conversation
// needs only its newest id. A broken or hostile service can push thousands of messages for
// conversations the user does not have: those are never confirmed, and what waits is bounded.

import type { ConversationSummary, RecordId } from '../../api/records';
import type { ClientState } from '../../store';

/** How long confirmations gather before they go out: one request per conversation per window. */
export const DELIVERY_WINDOW_MS = 1_000;
/** Conversations the user holds that may wait in one window; beyond it the oldest waiting one is dropped. */
export const MAX_WAITING_HELD = 64;
/**
 * Conversations not (yet) in the user's lists that may wait in one window: a conversation someone
 * has just started shows up with the list refresh the same message asks for, so it is looked up
 * again when the window closes. Small, since most such messages come from a broken service.
 */
export const MAX_WAITING_UNKNOWN = 16;

// The list's ids, built once per list the store holds: a flood of messages must not walk a long
// list once per message.
const listedIds = new WeakMap<ConversationSummary[], Set<RecordId>>();
function idsOf(list: ConversationSummary[]): Set<RecordId> {
  let ids = listedIds.get(list);
  if (!ids) {
    ids = new Set(list.map((c) => c.id));
    listedIds.set(list, ids);
  }
  return ids;
}

/** Whether the conversation is one of the user's: listed, open, or a channel of the open server. */
export function holdsConversation(state: ClientState, conversationId: RecordId): boolean {
  if (state.activeConversationId === conversationId) return true;
  if (idsOf(state.conversations).has(conversationId)) return true;
  return state.activeServerDetail?.channels.some((c) => c.conversation_id === conversationId) ?? false;
}

export interface DeliveryConfirmerDeps {
  state(): ClientState;
  markDelivered(messageId: RecordId): Promise<unknown>;
  /** Starts the one timer of the window; the dispatch's timers end with the account's session. */
  startTimer(ms: number, run: () => void): void;
  /** Settles once the conversation list asked for by the latest message has been refreshed. */
  listRefreshed(): Promise<unknown>;
}

/** One per gateway session: `note` each message of another user; the rest happens on its own. */
export function createDeliveryConfirmer(deps: DeliveryConfirmerDeps) {
  // Insertion order is arrival order; a conversation noted again keeps its place but its newest id.
  const held = new Map<RecordId, RecordId>();
  const unknown = new Map<RecordId, RecordId>();
  let windowOpen = false;

  const keep = (waiting: Map<RecordId, RecordId>, cap: number, conversationId: RecordId, messageId: RecordId) => {
    if (!waiting.has(conversationId) && waiting.size >= cap) {
      const oldest = waiting.keys().next().value;
      if (oldest !== undefined) waiting.delete(oldest);
    }
    waiting.set(conversationId, messageId);
  };

  const send = (messageId: RecordId) => void deps.markDelivered(messageId).catch(() => undefined);

  async function flush(): Promise<void> {
    windowOpen = false;
    const ready = [...held.values()];
    const pending = [...unknown.entries()];
    held.clear();
    unknown.clear();
    ready.forEach(send);
    if (pending.length === 0) return;
    await deps.listRefreshed().catch(() => undefined);
    const state = deps.state();
    for (const [conversationId, messageId] of pending) {
      if (holdsConversation(state, conversationId)) send(messageId);
    }
  }

  return {
    note(conversationId: RecordId, messageId: RecordId): void {
      if (holdsConversation(deps.state(), conversationId)) {
        unknown.delete(conversationId);
        keep(held, MAX_WAITING_HELD, conversationId, messageId);
      } else if (!held.has(conversationId)) {
        keep(unknown, MAX_WAITING_UNKNOWN, conversationId, messageId);
      } else {
        held.set(conversationId, messageId);
      }
      if (!windowOpen) {
        windowOpen = true;
        deps.startTimer(DELIVERY_WINDOW_MS, () => void flush());
      }
    },
  };
}
