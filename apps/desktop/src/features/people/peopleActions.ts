// What the people dialogs do with the service and the store. Every action keeps the user or
// query it started with; screens decide whether an answer still belongs on screen.

import type { RichStatusUpdate, ServiceEndpoints } from '../../api/endpoints';
import type { RecordId } from '../../api/records';
import type { ClientStoreApi } from '../../store';
import { passThrough } from '../../lib/passThrough';
import { copyAndSay } from '../../lib/copyText';

export interface PeopleDeps {
  api: Pick<
    ServiceEndpoints,
    | 'getUserCardDetails'
    | 'searchUsers'
    | 'getUnifiedInbox'
    | 'listMyTickets'
    | 'sendFriendRequest'
    | 'acceptFriend'
    | 'removeFriend'
    | 'blockUser'
    | 'saveFriendNote'
    | 'submitReport'
    | 'createGroupDm'
    | 'createSupportTicket'
    | 'updateRichStatus'
  >;
  store: ClientStoreApi;
  /** Resolves true only when the clipboard took the text. */
  copyText(text: string): Promise<boolean>;
  /** The link that adds the user as a friend, or leads to the download page without the app. */
  friendLink(username: string): string;
  /** A page-local address for a picture under the service's media path, which needs the session. */
  mediaBlobUrl(path: string): Promise<string>;
}

export function createPeopleActions(deps: PeopleDeps) {
  const { api, store } = deps;
  const state = () => store.getState();
  const toast = (kind: 'success' | 'error' | 'info', text: string) => state().showToast(kind, text);
  return {
    /** The store these actions change; the people dialogs read the same one. */
    store,
    toast,
    /** One error toast: the service's own message when it sent one, else the action's fixed text. */
    showFailure: (error: unknown, fallback: string) => state().showFailure(error, fallback),

    /** Copies and says so only when the clipboard took the text; otherwise shows the text to copy by hand. */
    async copyWithToast(text: string, kind: 'success' | 'info', success: string): Promise<boolean> {
      return copyAndSay(deps.copyText, text, toast, { kind, text: success });
    },

    friendLink: (username: string) => deps.friendLink(username),
    fetchUserCard: (userId: RecordId) => api.getUserCardDetails(userId),

    /** A banner under the service's media path needs the session; any other address is used as it is. */
    async bannerAddress(bannerUrl: string | null): Promise<string | null> {
      if (!bannerUrl) return null;
      if (!bannerUrl.startsWith('/api/v1/media/')) return bannerUrl;
      return deps.mediaBlobUrl(bannerUrl).catch(() => null);
    },

    searchDirectory: (query: string) => api.searchUsers(query),
    loadInbox: () => api.getUnifiedInbox(),
    loadTickets: () => api.listMyTickets(),
    ...passThrough(api, [
      'sendFriendRequest',
      'acceptFriend',
      'blockUser',
      'saveFriendNote',
      'submitReport',
      'createGroupDm',
      'createSupportTicket',
    ]),
    /** Rejects an incoming request, withdraws an outgoing one. */
    removeFriend: (friendshipId: RecordId) => api.removeFriend(friendshipId),

    /** Sends the status and, once the service took it, shows it as the user's own and closes the picker. */
    async updateRichStatus(update: RichStatusUpdate): Promise<void> {
      const cosmetics = await api.updateRichStatus(update);
      state().upsertUserCosmetics(cosmetics);
      state().setModal(null);
    },
  };
}

export type PeopleActions = ReturnType<typeof createPeopleActions>;
