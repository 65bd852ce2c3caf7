// The boot routine wired to the page's single instances.

import { readTokens } from '../api/client';
import { serviceEndpoints } from '../api/endpoints';
import { applyUpdateAndRestart, onUpdateReady } from '../native/NativeBridge';
import { clientStore } from '../store';
import type { UpdateCheckResult } from '../updates/checkForUpdates';
import { abortableWait } from '../lib/abortableWait';
import type { BootDeps } from './bootRoutine';

export function pageBootDeps(checkForUpdates: () => Promise<UpdateCheckResult>): BootDeps {
  return {
    sessionStorage: () => window.sessionStorage,
    onUpdateReady,
    applyUpdateAndRestart,
    checkForUpdates,
    readAccessToken: () => readTokens().accessToken,
    getMe: () => serviceEndpoints.getMe(),
    setUser: (user) => clientStore.getState().setUser(user),
    wait: abortableWait,
  };
}
