// Users, friends, blocks and stories.

import type { FriendEntry } from '../records';
import { get, send, sendJson, servicePath, withQuery, type EndpointClient } from './request';
import type { BlockedUserRecord, FriendRequestAnswer } from './types';

/** Stories are always posted on the default background. */
export const STORY_BACKGROUND = 'cyber';

export function peopleEndpoints({ apiRequest }: EndpointClient) {
  return {
    searchUsers: <T = unknown>(q = '') =>
      apiRequest<T[]>(withQuery('/api/v1/users/search', { q }), get()),

    getUserCardDetails: async <T = unknown>(userId: string) =>
      apiRequest<T>(servicePath`/api/v1/users/${userId}/card`, get()),

    saveFriendNote: async (userId: string, secretNote: string) =>
      apiRequest<void>(
        servicePath`/api/v1/users/${userId}/note`,
        sendJson('PUT', { secret_note: secretNote }),
      ),

    listFriends: () => apiRequest<FriendEntry[]>('/api/v1/friends', get()),

    sendFriendRequest: (username: string) =>
      apiRequest<FriendRequestAnswer>('/api/v1/friends/request', sendJson('POST', { username })),

    acceptFriend: async (friendshipId: string) =>
      apiRequest<void>(servicePath`/api/v1/friends/${friendshipId}/accept`, send('POST')),

    /** Also withdraws an outgoing request. */
    removeFriend: async (friendshipId: string) =>
      apiRequest<void>(servicePath`/api/v1/friends/${friendshipId}`, send('DELETE')),

    listBlocks: () => apiRequest<BlockedUserRecord[]>('/api/v1/blocks', get()),

    blockUser: async (userId: string) =>
      apiRequest<void>(servicePath`/api/v1/blocks/${userId}`, send('POST')),

    unblockUser: async (userId: string) =>
      apiRequest<void>(servicePath`/api/v1/blocks/${userId}`, send('DELETE')),

    listStories: <T = unknown>() => apiRequest<T[]>('/api/v1/stories', get()),

    createStory: (textContent: string, bgGradient: string = STORY_BACKGROUND) =>
      apiRequest<void>(
        '/api/v1/stories',
        sendJson('POST', { text_content: textContent, bg_gradient: bgGradient }),
      ),
  };
}
