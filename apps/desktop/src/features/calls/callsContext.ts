// How the call overlays and the voice dock reach the room and call actions: the page's by default,
// or the ones a test provides. They read the store those actions change, so a test's store is the
// whole truth.

import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import { useStore } from 'zustand';
import type { ClientState } from '../../store';
import type { CallActions } from './callActions';
import { callActions } from './pageCalls';

export const CallActionsContext = createContext<CallActions>(callActions);

export const useCallActions = (): CallActions => useContext(CallActionsContext);

/** One narrow part of the calls' store; the component re-renders only when that part changes. */
export function useCallStore<T>(selector: (state: ClientState) => T): T {
  return useStore(useCallActions().store, selector);
}
