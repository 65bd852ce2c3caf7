// Conversations and the unified inbox.

import type { ConversationSummary } from '../records';
import { get, send, sendJson, servicePath, type EndpointClient } from './request';

export function conversationEndpoints({ apiRequest }: EndpointClient) {
  return {
    listConversations: () => apiRequest<ConversationSummary[]>('/api/v1/conversations', get()),

    openDm: (peerUserId: string) =>
      apiRequest<ConversationSummary>(
        '/api/v1/conversations/dm',
        sendJson('POST', { peer_user_id: peerUserId }),
      ),

    createGroupDm: (title: string, memberIds: string[]) =>
      apiRequest<ConversationSummary>(
        '/api/v1/conversations/group',
        sendJson('POST', { title, member_ids: memberIds }),
      ),

    /** The user's own notes conversation. */
    openSavedMessages: () =>
      apiRequest<ConversationSummary>('/api/v1/conversations/saved', send('POST')),

    listConversationPrefs: <T = unknown>() => apiRequest<T>('/api/v1/conversations/prefs', get()),

    updateConversationPref: async (conversationId: string, prefs: object) =>
      apiRequest<void>(
        servicePath`/api/v1/conversations/${conversationId}/prefs`,
        sendJson('PUT', prefs),
      ),

    /** Mentions, replies and reminders. */
    getUnifiedInbox: <T = unknown>() => apiRequest<T>('/api/v1/inbox', get()),
  };
}
