// The boot routine wired to the page's single instances.

import { answeredByService, isApiError, readTokens } from '../api/client';
import { retryAfterOf } from '../api/apiError';
import { serviceEndpoints } from '../api/endpoints';
import { quitPageForUpdate, SESSION_EXPIRED_TEXT } from '../features/session';
import { onUpdateReady } from '../native/NativeBridge';
import { clientStore } from '../store';
import type { UpdateCheckResult } from '../updates/checkForUpdates';
import { readStagedUpdateNow } from '../updates/updateEnvironment';
import { abortableWait } from '../lib/abortableWait';
import type { BootDeps } from './bootRoutine';

export function pageBootDeps(checkForUpdates: () => Promise<UpdateCheckResult>): BootDeps {
  return {
    sessionStorage: () => window.sessionStorage,
    onUpdateReady,
    applyUpdateAndRestart: quitPageForUpdate,
    readStagedUpdate: readStagedUpdateNow,
    checkForUpdates,
    readAccessToken: () => readTokens().accessToken,
    getMe: () => serviceEndpoints.getMe(),
    setUser: (user) => clientStore.getState().setUser(user),
    // The same words as a session that expires while signed in.
    tellSessionExpired: () => clientStore.getState().showToast('error', SESSION_EXPIRED_TEXT),
    // No answer, or none about the session: a 401 whose renewal was not refused keeps the tokens.
    isUnreachable: (error) => !isApiError(error) || !answeredByService(error.status) || error.status === 401,
    retryAfter: retryAfterOf,
    wait: abortableWait,
  };
}
