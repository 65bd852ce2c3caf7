// The sign-in screen's actions wired to the page's single instances.

import { saveAccount, storeTokens } from '../../api/client';
import { serviceEndpoints } from '../../api/endpoints';
import { clientStore } from '../../store';
import { createAuthActions } from './authActions';

export const authActions = createAuthActions({ api: serviceEndpoints, store: clientStore, storeTokens, saveAccount });
