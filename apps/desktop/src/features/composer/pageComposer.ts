// The composer's actions wired to the page's single instances.

import { serviceEndpoints } from '../../api/endpoints';
import { clientStore } from '../../store';
import { createComposerActions } from './composerActions';

export const composerActions = createComposerActions({ api: serviceEndpoints, store: clientStore, now: () => Date.now() });
