// The sidebar actions over stand-ins, for tests: a fake service that answers nothing and a store of
// its own. Never part of the page bundle.

import type { ComponentChild } from 'preact';
import { fakeEndpoints, makeStore, renderUi } from './index';
import { createSidebarActions } from '../features/sidebars/sidebarActions';
import { SidebarActionsContext } from '../features/sidebars/sidebarContext';
import { createSidebarViewStore } from '../features/sidebars/sidebarView';

export function fakeSidebar() {
  const made = makeStore();
  const actions = createSidebarActions({ api: fakeEndpoints({}), store: made.store, view: createSidebarViewStore() });
  /** A component under these actions; `show` renders one. */
  const within = (ui: ComponentChild) => <SidebarActionsContext.Provider value={actions}>{ui}</SidebarActionsContext.Provider>;
  return { actions, ...made, within, show: (ui: ComponentChild) => renderUi(within(ui)) };
}
