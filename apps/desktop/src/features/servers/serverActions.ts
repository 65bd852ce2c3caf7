// Toasts of the server dialogs: one per action, the service's own message when it sent one.

import { isApiError } from '../../api/apiError';
import { clientStore } from '../../store';

export const serverToast = (kind: 'success' | 'error' | 'info', text: string) => clientStore.getState().showToast(kind, text);

export function serverFailure(error: unknown, fallback: string): void {
  serverToast('error', isApiError(error) ? error.message : fallback);
}
