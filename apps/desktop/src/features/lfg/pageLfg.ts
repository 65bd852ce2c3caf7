// The lobby actions wired to the page's single instances.

import { serviceEndpoints } from '../../api/endpoints';
import { clientStore } from '../../store';
import { createLfgActions } from './lfgActions';

export const lfgActions = createLfgActions({ api: serviceEndpoints, store: clientStore });
