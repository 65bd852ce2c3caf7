// What the lobby does with the service and the store, and its toasts.

import type { LfgPostForm, ServiceEndpoints } from '../../api/endpoints';
import type { ClientStoreApi } from '../../store';
import { passThrough } from '../../lib/passThrough';

export interface LfgDeps {
  api: Pick<ServiceEndpoints, 'listLfgPosts' | 'createLfgPost' | 'joinLfgPost' | 'closeLfgPost'>;
  store: ClientStoreApi;
}

export function createLfgActions({ api, store }: LfgDeps) {
  return {
    /** The store these actions change; the lobby's components read the same one. */
    store,
    lobbyToast: (kind: 'success' | 'error', text: string) => store.getState().showToast(kind, text),
    showFailure: (error: unknown, fallback: string) => store.getState().showFailure(error, fallback),
    ...passThrough(api, ['listLfgPosts', 'joinLfgPost', 'closeLfgPost']),
    /** Answers the new ad's lobby conversation. */
    createLfgPost: (form: LfgPostForm) => api.createLfgPost(form),
  };
}

export type LfgActions = ReturnType<typeof createLfgActions>;
