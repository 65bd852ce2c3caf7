// Conversation actions for component tests: the real factory on the test's own store, with the
// service answering only what the test gives (pins and polls empty unless it says otherwise).

import type { ComponentChild } from 'preact';
import { createConversationActions, type ConversationActions } from '../features/conversation/conversationActions';
import { ConversationActionsContext } from '../features/conversation/conversationContext';
import type { ClientStoreApi } from '../store';
import { fakeEndpoints } from './fakeEndpoints';

export function testConversationActions(store: ClientStoreApi, given: Parameters<typeof fakeEndpoints>[0] = {}): ConversationActions {
  const api = fakeEndpoints({ listPinnedMessages: async () => [], listPolls: async () => [], ...given });
  return createConversationActions({ api, store, copy: async () => true });
}

/** The component under test, given these actions (and through them their store). */
export const withConversation = (actions: ConversationActions, ui: ComponentChild) => (
  <ConversationActionsContext.Provider value={actions}>{ui}</ConversationActionsContext.Provider>
);
