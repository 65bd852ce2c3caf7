// The sidebars' actions wired to the page's single instances.

import { serviceEndpoints } from '../../api/endpoints';
import { createSidebarActions } from './sidebarActions';

export const sidebarActions = createSidebarActions({ api: serviceEndpoints });
