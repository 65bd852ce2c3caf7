// The sidebars' actions wired to the page's single instances.

import { serviceEndpoints } from '../../api/endpoints';
import { clientStore } from '../../store';
import { createSidebarActions } from './sidebarActions';

export const sidebarActions = createSidebarActions({ api: serviceEndpoints, store: clientStore });
