// The sidebars' actions wired to the page's single instances.

import { serviceEndpoints } from '../../api/endpoints';
import { clientStore } from '../../store';
import { createSidebarActions } from './sidebarActions';
import { createSidebarViewStore } from './sidebarView';

export const sidebarActions = createSidebarActions({ api: serviceEndpoints, store: clientStore, view: createSidebarViewStore() });
