// What the home sidebar keeps for the life of the page, beside the client store: it is not the
// account's (sign-out keeps it) and not a preference (a reload starts it afresh). The sidebars reach
// it through their actions, like the client store, so a test's own is the whole truth.

import { createStore, type StoreApi } from 'zustand/vanilla';

export type SidebarFilter = 'all' | 'unread' | 'groups';

export interface SidebarView {
  sidebarSearch: string;
  sidebarFilter: SidebarFilter;
}

export type SidebarViewStore = StoreApi<SidebarView>;

export const createSidebarViewStore = (): SidebarViewStore =>
  createStore<SidebarView>()(() => ({
    sidebarSearch: '',
    sidebarFilter: 'all',
  }));
