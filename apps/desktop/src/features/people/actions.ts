// What the people dialogs do with the service and the store. Every action keeps the user or
// query it started with; screens decide whether an answer still belongs on screen.

import { buildShareLink, fetchMediaBlobUrl } from '../../api/client';
import { serviceEndpoints, type ReportForm, type RichStatusUpdate } from '../../api/endpoints';
import type { RecordId } from '../../api/records';
import { copyText } from '../../lib/copyText';
import { clientStore } from '../../store';
import type { DirectoryEntry, InboxRecord, SupportTicketThread, UserCardRecord } from './peopleRecords';

export const toast = (kind: 'success' | 'error' | 'info', text: string) => clientStore.getState().showToast(kind, text);

/** One error toast: the service's own message when it sent one, else the action's fixed text. */
export const showFailure = (error: unknown, fallback: string) => clientStore.getState().showFailure(error, fallback);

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

export const sendFriendRequest = (username: string) => serviceEndpoints.sendFriendRequest(username);

export const acceptFriend = (friendshipId: RecordId) => serviceEndpoints.acceptFriend(friendshipId);

/** Rejects an incoming request, withdraws an outgoing one. */
export const removeFriend = (friendshipId: RecordId) => serviceEndpoints.removeFriend(friendshipId);

export const blockUser = (userId: RecordId) => serviceEndpoints.blockUser(userId);

export const saveFriendNote = (userId: RecordId, note: string) => serviceEndpoints.saveFriendNote(userId, note);

export const submitReport = (report: ReportForm) => serviceEndpoints.submitReport(report);

export const createGroupDm = (title: string, memberIds: RecordId[]) => serviceEndpoints.createGroupDm(title, memberIds);

export const createSupportTicket = (category: string, subject: string, body: string) => serviceEndpoints.createSupportTicket(category, subject, body);

/** Sends the status and, once the service took it, shows it as the user's own and closes the picker. */
export async function updateRichStatus(update: RichStatusUpdate): Promise<void> {
  const cosmetics = await serviceEndpoints.updateRichStatus(update);
  clientStore.getState().upsertUserCosmetics(cosmetics);
  clientStore.getState().setModal(null);
}
