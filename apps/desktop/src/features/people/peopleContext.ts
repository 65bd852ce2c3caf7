// How the people dialogs reach their actions: the page's by default, or the ones a test provides.
// The dialogs read the store those actions change, so a test's store is the whole truth.

import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import { useStore } from 'zustand';
import type { ClientState } from '../../store';
import { peopleActions } from './pagePeople';
import type { PeopleActions } from './peopleActions';

export const PeopleActionsContext = createContext<PeopleActions>(peopleActions);

export const usePeopleActions = (): PeopleActions => useContext(PeopleActionsContext);

/** One narrow part of the people dialogs' store; the component re-renders only when that part changes. */
export function usePeopleStore<T>(selector: (state: ClientState) => T): T {
  return useStore(usePeopleActions().store, selector);
}
