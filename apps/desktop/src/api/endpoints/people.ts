// Users, friends, blocks and stories.

import { friendEntry } from '../records';
import { blockedUserRecord, directoryEntry, friendRequestAnswer, storyRecord, userCardRecord } from './answers';
import { decoded, decodedList, get, send, sendJson, servicePath, withQuery, type EndpointClient } from './request';

/** Stories are always posted on the default background. */
export const STORY_BACKGROUND = 'cyber';

export function peopleEndpoints({ apiRequest }: EndpointClient) {
  return {
    searchUsers: (q = '') =>
      apiRequest(withQuery('/api/v1/users/search', { q }), get()).then(decodedList('person', directoryEntry)),

    getUserCardDetails: async (userId: string) =>
      apiRequest(servicePath`/api/v1/users/${userId}/card`, get()).then(decoded('user card', userCardRecord)),

    saveFriendNote: async (userId: string, secretNote: string) =>
      apiRequest<void>(
        servicePath`/api/v1/users/${userId}/note`,
        sendJson('PUT', { secret_note: secretNote }),
      ),

    listFriends: () => apiRequest('/api/v1/friends', get()).then(decodedList('friend', friendEntry)),

    sendFriendRequest: (username: string) =>
      apiRequest('/api/v1/friends/request', sendJson('POST', { username })).then(decoded('friend request answer', friendRequestAnswer)),

    acceptFriend: async (friendshipId: string) =>
      apiRequest<void>(servicePath`/api/v1/friends/${friendshipId}/accept`, send('POST')),

    /** Also withdraws an outgoing request. */
    removeFriend: async (friendshipId: string) =>
      apiRequest<void>(servicePath`/api/v1/friends/${friendshipId}`, send('DELETE')),

    listBlocks: () => apiRequest('/api/v1/blocks', get()).then(decodedList('blocked user', blockedUserRecord)),

    blockUser: async (userId: string) =>
      apiRequest<void>(servicePath`/api/v1/blocks/${userId}`, send('POST')),

    unblockUser: async (userId: string) =>
      apiRequest<void>(servicePath`/api/v1/blocks/${userId}`, send('DELETE')),

    listStories: () => apiRequest('/api/v1/stories', get()).then(decodedList('story', storyRecord)),

    createStory: (textContent: string, bgGradient: string = STORY_BACKGROUND) =>
      apiRequest<void>(
        '/api/v1/stories',
        sendJson('POST', { text_content: textContent, bg_gradient: bgGradient }),
      ),
  };
}
