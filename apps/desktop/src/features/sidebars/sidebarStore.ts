// What the home sidebar keeps for the life of the page, beside the client store: it is not the
// account's (sign-out keeps it) and not a preference (a reload starts it afresh).

import { useStore } from 'zustand';
import { createStore } from 'zustand/vanilla';

export type SidebarFilter = 'all' | 'unread' | 'groups';

export interface SidebarState {
  sidebarSearch: string;
  sidebarFilter: SidebarFilter;
}

export const sidebarStore = createStore<SidebarState>()(() => ({
  sidebarSearch: '',
  sidebarFilter: 'all',
}));

export function useSidebarState<T>(selector: (state: SidebarState) => T): T {
  return useStore(sidebarStore, selector);
}

export const patchSidebar = (patch: Partial<SidebarState>) => sidebarStore.setState(patch);
