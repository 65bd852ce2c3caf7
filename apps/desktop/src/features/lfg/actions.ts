// What the lobby does with the service and the store, and its toasts.

import { serviceEndpoints, type LfgPostForm } from '../../api/endpoints';
import type { RecordId } from '../../api/records';
import { clientStore } from '../../store';
import type { LfgPost } from './lfgRecords';

export const lobbyToast = (kind: 'success' | 'error', text: string) => clientStore.getState().showToast(kind, text);

export const showFailure = (error: unknown, fallback: string) => clientStore.getState().showFailure(error, fallback);

export const listLfgPosts = () => serviceEndpoints.listLfgPosts<LfgPost>();

/** Answers the new ad's lobby conversation. */
export const createLfgPost = (form: LfgPostForm) => serviceEndpoints.createLfgPost(form);

export const joinLfgPost = (postId: RecordId) => serviceEndpoints.joinLfgPost(postId);

export const closeLfgPost = (postId: RecordId) => serviceEndpoints.closeLfgPost(postId);
