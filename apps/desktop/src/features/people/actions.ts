// What the people dialogs do with the service and the store. Every action keeps the user or
// query it started with; screens decide whether an answer still belongs on screen.

import { isApiError } from '../../api/apiError';
import { buildShareLink, fetchMediaBlobUrl } from '../../api/client';
import { serviceEndpoints } from '../../api/endpoints';
import type { RecordId } from '../../api/records';
import { copyText } from '../../lib/copyText';
import { clientStore } from '../../store';
import type { DirectoryEntry, InboxRecord, SupportTicketThread, UserCardRecord } from './peopleRecords';

const toast = (kind: 'success' | 'error' | 'info', text: string) => clientStore.getState().showToast(kind, text);

/** One error toast: the service's own message when it sent one, else the action's fixed text. */
export function toastFailure(error: unknown, fallback: string): void {
  toast('error', isApiError(error) ? error.message : fallback);
}

/** Copies and says so only when the clipboard took the text; otherwise shows the text to copy by hand. */
export async function copyWithToast(text: string, kind: 'success' | 'info', success: string): Promise<boolean> {
  const copied = await copyText(text);
  if (copied) toast(kind, success);
  else toast('error', `Panoya kopyalanamadı, elle kopyalayın: ${text}`);
  return copied;
}

export const friendLink = (username: string) => buildShareLink({ friend: username });

export const fetchUserCard = (userId: RecordId) => serviceEndpoints.getUserCardDetails<UserCardRecord>(userId);

/** A banner under the service's media path needs the session; any other address is used as it is. */
export async function bannerAddress(bannerUrl: string | null): Promise<string | null> {
  if (!bannerUrl) return null;
  if (!bannerUrl.startsWith('/api/v1/media/')) return bannerUrl;
  return fetchMediaBlobUrl(bannerUrl).catch(() => null);
}

export const searchDirectory = (query: string) => serviceEndpoints.searchUsers<DirectoryEntry>(query);

export const loadInbox = () => serviceEndpoints.getUnifiedInbox<InboxRecord>();

export const loadTickets = () => serviceEndpoints.listMyTickets<SupportTicketThread>();

/** Runs a service call; on failure shows its toast and answers false. */
export async function attempt(call: () => Promise<unknown>, fallback: string): Promise<boolean> {
  try {
    await call();
    return true;
  } catch (error) {
    toastFailure(error, fallback);
    return false;
  }
}

export { toast };
