// What the lobby does with the service and the store, and its toasts.

import { isApiError } from '../../api/apiError';
import { serviceEndpoints, type LfgPostForm } from '../../api/endpoints';
import type { RecordId } from '../../api/records';
import { clientStore } from '../../store';
import type { LfgPost } from './lfgRecords';

export const lobbyToast = (kind: 'success' | 'error', text: string) => clientStore.getState().showToast(kind, text);

export const lobbyFailure = (error: unknown, fallback: string) => lobbyToast('error', isApiError(error) ? error.message : fallback);

export const listLfgPosts = () => serviceEndpoints.listLfgPosts<LfgPost>();

/** Answers the new ad's lobby conversation. */
export const createLfgPost = (form: LfgPostForm) => serviceEndpoints.createLfgPost(form);

export const joinLfgPost = (postId: RecordId) => serviceEndpoints.joinLfgPost(postId);

export const closeLfgPost = (postId: RecordId) => serviceEndpoints.closeLfgPost(postId);
