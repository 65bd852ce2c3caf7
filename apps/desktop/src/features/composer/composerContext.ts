// How the composer's components reach its actions: the page's by default, or the ones a test
// provides. They read the store those actions change, so a test's store is the whole truth.

import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import { useStore } from 'zustand';
import type { ClientState } from '../../store';
import type { ComposerActions } from './composerActions';
import { composerActions } from './pageComposer';

export const ComposerActionsContext = createContext<ComposerActions>(composerActions);

export const useComposerActions = (): ComposerActions => useContext(ComposerActionsContext);

/** One narrow part of the composer's store; the component re-renders only when that part changes. */
export function useComposerStore<T>(selector: (state: ClientState) => T): T {
  return useStore(useComposerActions().store, selector);
}
