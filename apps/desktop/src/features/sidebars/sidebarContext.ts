// How the rail, the sidebars, the right panel and the palette reach their actions and store: the
// page's by default, or the ones a test provides, so a test's store is the whole truth.

import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import { useStore } from 'zustand';
import type { ClientState } from '../../store';
import { sidebarActions } from './pageSidebars';
import type { SidebarActions } from './sidebarActions';
import type { SidebarView } from './sidebarView';

export const SidebarActionsContext = createContext<SidebarActions>(sidebarActions);

export const useSidebarActions = (): SidebarActions => useContext(SidebarActionsContext);

/** One narrow part of the sidebars' store; the component re-renders only when that part changes. */
export function useSidebarStore<T>(selector: (state: ClientState) => T): T {
  return useStore(useSidebarActions().store, selector);
}

/** One narrow part of the home sidebar's search and filter. */
export function useSidebarView<T>(selector: (view: SidebarView) => T): T {
  return useStore(useSidebarActions().view, selector);
}
