// How the quests' components reach their actions: the page's by default, or the ones a test
// provides. The components read the store those actions change, so a test's store is the whole truth.

import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import { useStore } from 'zustand';
import type { ClientState } from '../../store';
import { questActions } from './pageQuests';
import type { QuestActions } from './questActions';

export const QuestActionsContext = createContext<QuestActions>(questActions);

export const useQuestActions = (): QuestActions => useContext(QuestActionsContext);

/** One narrow part of the quests' store; the component re-renders only when that part changes. */
export function useQuestStore<T>(selector: (state: ClientState) => T): T {
  return useStore(useQuestActions().store, selector);
}
