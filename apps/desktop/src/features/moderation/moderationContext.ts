// How the moderation console reaches its actions: the page's by default, or the ones a test
// provides. The console reads the store those actions change, so a test's store is the whole truth.

import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import { useStore } from 'zustand';
import type { ClientState } from '../../store';
import type { ModerationActions } from './moderationActions';
import { moderationActions } from './pageModeration';

export const ModerationActionsContext = createContext<ModerationActions>(moderationActions);

export const useModerationActions = (): ModerationActions => useContext(ModerationActionsContext);

/** One narrow part of the console's store; the component re-renders only when that part changes. */
export function useModerationStore<T>(selector: (state: ClientState) => T): T {
  return useStore(useModerationActions().store, selector);
}
