// Conversations and the unified inbox.

import { conversationSummary } from '../records';
import { conversationPrefs, inboxRecord } from './answers';
import { decoded, decodedList, get, send, sendJson, servicePath, type EndpointClient } from './request';

export function conversationEndpoints({ apiRequest }: EndpointClient) {
  return {
    listConversations: () => apiRequest('/api/v1/conversations', get()).then(decodedList('conversation', conversationSummary)),

    openDm: (peerUserId: string) =>
      apiRequest(
        '/api/v1/conversations/dm',
        sendJson('POST', { peer_user_id: peerUserId }),
      ).then(decoded('conversation', conversationSummary)),

    createGroupDm: (title: string, memberIds: string[]) =>
      apiRequest(
        '/api/v1/conversations/group',
        sendJson('POST', { title, member_ids: memberIds }),
      ).then(decoded('conversation', conversationSummary)),

    /** The user's own notes conversation. */
    openSavedMessages: () =>
      apiRequest('/api/v1/conversations/saved', send('POST')).then(decoded('conversation', conversationSummary)),

    listConversationPrefs: () => apiRequest('/api/v1/conversations/prefs', get()).then(decoded('conversation preferences', conversationPrefs)),

    updateConversationPref: async (conversationId: string, prefs: object) =>
      apiRequest<void>(
        servicePath`/api/v1/conversations/${conversationId}/prefs`,
        sendJson('PUT', prefs),
      ),

    /** Mentions, replies and reminders. */
    getUnifiedInbox: () => apiRequest('/api/v1/inbox', get()).then(decoded('inbox', inboxRecord)),
  };
}
