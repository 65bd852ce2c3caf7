// How the lobby's components reach its actions: the page's by default, or the ones a test hands to
// the dialog. The components read the store those actions change, so a test's store is the whole truth.

import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import { useStore } from 'zustand';
import type { ClientState } from '../../store';
import { lfgActions } from './pageLfg';
import type { LfgActions } from './lfgActions';

export const LfgActionsContext = createContext<LfgActions>(lfgActions);

export const useLfgActions = (): LfgActions => useContext(LfgActionsContext);

/** One narrow part of the lobby's store; the component re-renders only when that part changes. */
export function useLfgStore<T>(selector: (state: ClientState) => T): T {
  return useStore(useLfgActions().store, selector);
}
