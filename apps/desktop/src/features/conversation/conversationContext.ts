// How the conversation's components reach its actions: the page's by default, or the ones a test
// provides. They read the store those actions change, so a test's store is the whole truth.

import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import { useStore } from 'zustand';
import type { ClientState } from '../../store';
import type { ConversationActions } from './conversationActions';
import { conversationActions } from './pageConversation';

export const ConversationActionsContext = createContext<ConversationActions>(conversationActions);

export const useConversationActions = (): ConversationActions => useContext(ConversationActionsContext);

/** One narrow part of the conversation's store; the component re-renders only when that part changes. */
export function useConversationStore<T>(selector: (state: ClientState) => T): T {
  return useStore(useConversationActions().store, selector);
}
