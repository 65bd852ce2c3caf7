// The home sidebar's own action: the saved notes, opened like any conversation.

import type { ServiceEndpoints } from '../../api/endpoints';
import type { ClientStoreApi, ShellNavigationControl } from '../../store';
import type { SidebarView, SidebarViewStore } from './sidebarView';

export interface SidebarDeps {
  api: Pick<ServiceEndpoints, 'openSavedMessages'>;
  store: ClientStoreApi;
  /** The home sidebar's search and filter, kept for the life of the page. */
  view: SidebarViewStore;
}

export function createSidebarActions(deps: SidebarDeps) {
  return {
    /** The store the sidebars read. */
    store: deps.store,
    view: deps.view,
    patchView: (patch: Partial<SidebarView>) => deps.view.setState(patch),
    async openSavedMessages(nav: ShellNavigationControl): Promise<void> {
      try {
        const saved = await deps.api.openSavedMessages();
        await nav.refreshLists();
        await nav.openConversation(saved.id, saved.title);
      } catch {
        // Nothing to open; the list stays as it was.
      }
    },
  };
}

export type SidebarActions = ReturnType<typeof createSidebarActions>;
