import type { StateCreator } from 'zustand/vanilla';
import type { ConversationSummary, MessageRecord, RecordId } from '../api/records';
import { emptyIdMap, withEntry, withoutEntry, type IdMap } from './idMaps';
import {
  appendedList,
  atLeastDelivered,
  atLeastRead,
  keepLast,
  messageCap,
  normalizeMessage,
  reactedList,
  withMessage,
} from './messageLists';
import type { ClientState } from './storeTypes';

/** A message as the service may send it, before the normaliser fills the defaults. */
export type IncomingMessage = Omit<
  MessageRecord,
  'attachments' | 'reactions' | 'is_edited' | 'delivered_count' | 'read_count'
> & {
  attachments?: unknown;
  reactions?: unknown;
  is_edited?: unknown;
  delivered_count?: unknown;
  read_count?: unknown;
};

interface ConversationsData {
  conversations: ConversationSummary[];
  activeConversationId: RecordId | null;
  /** The label of the open conversation: a text channel's name, the peer's name or the title. */
  activeChannelName: string | null;
  messagesByConv: IdMap<MessageRecord[]>;
  /**
   * Per conversation, the message shown first after messages that went missing while the gateway
   * was down and that no list answer could bring back.
   */
  messageGaps: IdMap<RecordId>;
  /** Conversations whose history could not be loaded and is being tried again. */
  historyFailed: IdMap<true>;
  typingByConv: IdMap<RecordId[]>;
}

export interface ConversationsSlice extends ConversationsData {
  setConversations(list: ConversationSummary[]): void;
  setActiveConversation(id: RecordId | null, channelName?: string | null): void;
  /** Replaces a conversation's list; a gap is marked before the given message, else none is. */
  setMessages(conversationId: RecordId, list: IncomingMessage[], gapBefore?: RecordId | null): void;
  /** Marks a conversation's history as failed to load (the list says so), or clears the mark. */
  setHistoryFailed(conversationId: RecordId, failed: boolean): void;
  appendMessage(conversationId: RecordId, message: IncomingMessage): void;
  updateMessageContent(conversationId: RecordId, messageId: RecordId, content: string): void;
  removeMessage(conversationId: RecordId, messageId: RecordId): void;
  applyReactionEvent(
    conversationId: RecordId,
    messageId: RecordId,
    userId: RecordId,
    emojiKey: string,
    action: 'add' | 'remove' | (string & {}),
  ): void;
  applyReceiptEvent(conversationId: RecordId, messageId: RecordId, state: string): void;
  addTypingUser(conversationId: RecordId, userId: RecordId): void;
  clearTypingUser(conversationId: RecordId, userId: RecordId): void;
}

export function freshConversationsState(): ConversationsData {
  return { conversations: [], activeConversationId: null, activeChannelName: null, messagesByConv: emptyIdMap(), messageGaps: emptyIdMap(), historyFailed: emptyIdMap(), typingByConv: emptyIdMap() };
}

function withList(state: ClientState, conversationId: RecordId, list: MessageRecord[]): Partial<ClientState> {
  return { messagesByConv: withEntry(state.messagesByConv, conversationId, list) };
}

// Every action returns the state itself when nothing changes, so no subscriber re-renders.
/** Early edits, deletes and reactions, and reaction events, remembered at most; the oldest go first. */
const REMEMBERED_EVENTS = 2_000;

function remember<K, V>(map: Map<K, V>, key: K, value: V): void {
  map.delete(key);
  map.set(key, value);
  if (map.size > REMEMBERED_EVENTS) map.delete(map.keys().next().value as K);
}

export const createConversationsSlice: StateCreator<ClientState, [], [], ConversationsSlice> = (set) => {
  // Keyed by conversation and message: an id is the service's, and another conversation's message
  // of the same id is another message.
  const messageKey = (conversationId: RecordId, messageId: RecordId) => `${conversationId}\n${messageId}`;
  /** Edits that arrived before their message, applied when it arrives. */
  const earlyEdits = new Map<string, string>();
  /**
   * Deleted messages: a delete can overtake its message on the way, or come while a page that still
   * holds the message is on its way, and a deleted message never comes back.
   */
  const deleted = new Map<string, true>();
  const notDeleted = (conversationId: RecordId) => (m: { id: RecordId }) => !deleted.has(messageKey(conversationId, m.id));
  /** Each user's last reaction event per message and emoji: the same event delivered again is one. */
  const lastReactions = new Map<string, string>();
  /** Reaction events that arrived before their message, applied in their order when it arrives. */
  const earlyReactions = new Map<string, { userId: RecordId; emojiKey: string; action: string }[]>();
  /** One reaction event on one message: the message changed, or null when the event changes nothing. */
  const reactOn = (message: MessageRecord, userId: RecordId, emojiKey: string, action: string, ownId: RecordId | null): MessageRecord | null => {
    const mine = ownId === userId;
    // Reactions count who reacted: another user's event delivered twice counts once. (The user's
    // own are already idempotent, their optimistic change and its echo being the same event.)
    const key = `${message.id}\n${emojiKey}\n${userId}`;
    if (!mine && lastReactions.get(key) === action) return null;
    remember(lastReactions, key, action);
    const reactions = reactedList(message.reactions, emojiKey, action, mine);
    return reactions ? { ...message, reactions } : null;
  };
  /**
   * A list from the service counts every reaction made until it was read, so the events remembered
   * for a message it replaces say nothing about its counts any more: kept, they would drop a user's
   * reaction taken back and given again while the socket was down.
   */
  const forgetReactionsOfReplaced = (held: MessageRecord[] | undefined, fresh: MessageRecord[]) => {
    const heldReactions = new Map(held?.map((m) => [m.id, m.reactions]));
    const replaced = new Set(fresh.filter((m) => heldReactions.get(m.id) !== m.reactions).map((m) => m.id));
    if (replaced.size === 0) return;
    for (const key of lastReactions.keys()) if (replaced.has(key.slice(0, key.indexOf('\n')))) lastReactions.delete(key);
  };
  return {
    ...freshConversationsState(),

    setConversations: (conversations) => set({ conversations }),

    setActiveConversation: (id, channelName = null) => set({ activeConversationId: id, activeChannelName: channelName }),

    setMessages: (conversationId, list, gapBefore = null) =>
      set((state) => {
        const normalized = list.filter(notDeleted(conversationId)).map(normalizeMessage);
        forgetReactionsOfReplaced(state.messagesByConv[conversationId], normalized);
        const messageGaps =
          gapBefore !== null ? withEntry(state.messageGaps, conversationId, gapBefore) : withoutEntry(state.messageGaps, conversationId);
        return {
          ...withList(state, conversationId, state.gameMode ? keepLast(normalized, messageCap(true)) : normalized),
          messageGaps,
          historyFailed: withoutEntry(state.historyFailed, conversationId),
        };
      }),

    setHistoryFailed: (conversationId, failed) =>
      set((state) => {
        if (Boolean(state.historyFailed[conversationId]) === failed) return state;
        return { historyFailed: failed ? withEntry(state.historyFailed, conversationId, true as const) : withoutEntry(state.historyFailed, conversationId) };
      }),

    appendMessage: (conversationId, message) =>
      set((state) => {
        if (deleted.has(messageKey(conversationId, message.id))) return state;
        const list = state.messagesByConv[conversationId] ?? [];
        let normalized = normalizeMessage(message);
        const edit = earlyEdits.get(messageKey(conversationId, normalized.id));
        if (edit !== undefined) {
          earlyEdits.delete(messageKey(conversationId, normalized.id));
          normalized = { ...normalized, content: edit, is_edited: true };
        }
        const reactions = earlyReactions.get(messageKey(conversationId, normalized.id));
        if (reactions !== undefined) {
          earlyReactions.delete(messageKey(conversationId, normalized.id));
          for (const r of reactions) normalized = reactOn(normalized, r.userId, r.emojiKey, r.action, state.user?.id ?? null) ?? normalized;
        }
        const next = appendedList(list, normalized, messageCap(state.gameMode));
        return next ? withList(state, conversationId, next) : state;
      }),

    updateMessageContent: (conversationId, messageId, content) =>
      set((state) => {
        const list = state.messagesByConv[conversationId];
        const next = list && withMessage(list, messageId, (m) => ({ ...m, content, is_edited: true }));
        if (next) return withList(state, conversationId, next);
        // Not here yet: an edit can overtake its message on the way.
        remember(earlyEdits, messageKey(conversationId, messageId), content);
        return list ? state : withList(state, conversationId, []);
      }),

    removeMessage: (conversationId, messageId) =>
      set((state) => {
        remember(deleted, messageKey(conversationId, messageId), true);
        // A deleted message is pinned no more: the open conversation's pin list (and its count) lets it go.
        const pins = state.activeConversationId === conversationId && state.pins.some((pin) => pin.message_id === messageId)
          ? { pins: state.pins.filter((pin) => pin.message_id !== messageId) }
          : null;
        const list = state.messagesByConv[conversationId];
        if (!list) return { ...withList(state, conversationId, []), ...pins };
        const next = list.filter((m) => m.id !== messageId);
        if (next.length === list.length) return pins ?? state;
        return { ...withList(state, conversationId, next), ...pins };
      }),

    applyReactionEvent: (conversationId, messageId, userId, emojiKey, action) =>
      set((state) => {
        const list = state.messagesByConv[conversationId];
        if (!list) return state;
        if (!list.some((m) => m.id === messageId)) {
          // Not here yet: a reaction can overtake its message on the way.
          const key = messageKey(conversationId, messageId);
          remember(earlyReactions, key, [...(earlyReactions.get(key) ?? []), { userId, emojiKey, action }].slice(-REMEMBERED_EVENTS));
          return state;
        }
        const next = withMessage(list, messageId, (m) => reactOn(m, userId, emojiKey, action, state.user?.id ?? null));
        return next ? withList(state, conversationId, next) : state;
      }),

    applyReceiptEvent: (conversationId, messageId, receiptState) =>
      set((state) => {
        const list = state.messagesByConv[conversationId];
        if (!list) return state;
        const next =
          receiptState === 'read'
            ? list.map(atLeastRead)
            : withMessage(list, messageId, (m) => {
                const marked = atLeastDelivered(m);
                return marked === m ? null : marked;
              });
        if (!next || next.every((m, i) => m === list[i])) return state;
        return withList(state, conversationId, next);
      }),

    addTypingUser: (conversationId, userId) =>
      set((state) => {
        const typing = state.typingByConv[conversationId] ?? [];
        if (typing.includes(userId)) return state;
        return { typingByConv: withEntry(state.typingByConv, conversationId, [...typing, userId]) };
      }),

    clearTypingUser: (conversationId, userId) =>
      set((state) => {
        const typing = state.typingByConv[conversationId];
        if (!typing || !typing.includes(userId)) return state;
        return { typingByConv: withEntry(state.typingByConv, conversationId, typing.filter((id) => id !== userId)) };
      }),
  };
};
