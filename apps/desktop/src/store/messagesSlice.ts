import type { StateCreator } from 'zustand/vanilla';
import type { MessageRecord, RecordId } from '../api/records';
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
import type { ClientData, ClientState, MessageActions } from './storeTypes';

type MessageData = Pick<ClientData, 'messagesByConv' | 'typingByConv'>;
type MessagesSlice = MessageData & MessageActions;

export function freshMessagesState(): MessageData {
  return { messagesByConv: {}, typingByConv: {} };
}

function withList(state: ClientState, conversationId: RecordId, list: MessageRecord[]): Partial<ClientState> {
  return { messagesByConv: { ...state.messagesByConv, [conversationId]: list } };
}

// Every action returns the state itself when nothing changes, so no subscriber re-renders.
export const createMessagesSlice: StateCreator<ClientState, [], [], MessagesSlice> = (set) => ({
  ...freshMessagesState(),

  setMessages: (conversationId, list) =>
    set((state) => {
      const normalized = list.map(normalizeMessage);
      return withList(state, conversationId, state.gameMode ? keepLast(normalized, messageCap(true)) : normalized);
    }),

  appendMessage: (conversationId, message) =>
    set((state) => {
      const list = state.messagesByConv[conversationId] ?? [];
      const next = appendedList(list, normalizeMessage(message), messageCap(state.gameMode));
      return next ? withList(state, conversationId, next) : state;
    }),

  updateMessageContent: (conversationId, messageId, content) =>
    set((state) => {
      const list = state.messagesByConv[conversationId];
      if (!list) return withList(state, conversationId, []);
      const next = withMessage(list, messageId, (m) => ({ ...m, content, is_edited: true }));
      return next ? withList(state, conversationId, next) : state;
    }),

  removeMessage: (conversationId, messageId) =>
    set((state) => {
      const list = state.messagesByConv[conversationId];
      if (!list) return withList(state, conversationId, []);
      const next = list.filter((m) => m.id !== messageId);
      return next.length === list.length ? state : withList(state, conversationId, next);
    }),

  applyReactionEvent: (conversationId, messageId, userId, emojiKey, action) =>
    set((state) => {
      const list = state.messagesByConv[conversationId];
      if (!list) return state;
      const mine = state.user !== null && state.user.id === userId;
      const next = withMessage(list, messageId, (m) => {
        const reactions = reactedList(m.reactions, emojiKey, action, mine);
        return reactions ? { ...m, reactions } : null;
      });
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
      return { typingByConv: { ...state.typingByConv, [conversationId]: [...typing, userId] } };
    }),

  clearTypingUser: (conversationId, userId) =>
    set((state) => {
      const typing = state.typingByConv[conversationId];
      if (!typing || !typing.includes(userId)) return state;
      return { typingByConv: { ...state.typingByConv, [conversationId]: typing.filter((id) => id !== userId) } };
    }),
});
