// Messages, reactions, receipts, scheduled messages, pins, polls and reminders.

import type { MessageRecord } from '../records';
import { randomUuid } from '../uuid';
import { get, send, sendJson, servicePath, withQuery, type EndpointClient } from './request';
import type { PinEntry, PollRecord, ScheduledMessageRecord, SendMessageBody } from './types';

/** The conversation view shows the newest page only. */
export const MESSAGE_PAGE_SIZE = 60;

export function messageEndpoints({ apiRequest }: EndpointClient) {
  return {
    /** Oldest first. */
    listMessages: async (conversationId: string) =>
      apiRequest<MessageRecord[]>(
        withQuery(servicePath`/api/v1/conversations/${conversationId}/messages`, {
          limit: MESSAGE_PAGE_SIZE,
        }),
        get(),
      ),

    /**
     * A fresh idempotency key per call; the client's own repetitions (after a token renewal or
     * the switch to the local service) reuse it, so the service stores the message once.
     */
    sendMessage: async (conversationId: string, body: SendMessageBody) =>
      apiRequest<MessageRecord>(servicePath`/api/v1/conversations/${conversationId}/messages`, {
        ...sendJson('POST', {
          content: body.content,
          message_type: body.message_type,
          reply_to_message_id: body.reply_to_message_id || undefined,
          attachment_ids: body.attachment_ids,
        }),
        headers: { 'Idempotency-Key': randomUuid() },
      }),

    editMessage: async (messageId: string, content: string) =>
      apiRequest<void>(servicePath`/api/v1/messages/${messageId}`, sendJson('PATCH', { content })),

    deleteMessage: async (messageId: string) =>
      apiRequest<void>(servicePath`/api/v1/messages/${messageId}`, send('DELETE')),

    markDelivered: async (messageId: string) =>
      apiRequest<void>(servicePath`/api/v1/messages/${messageId}/delivered`, send('POST')),

    addReaction: async (messageId: string, emojiKey: string) =>
      apiRequest<void>(
        servicePath`/api/v1/messages/${messageId}/reactions`,
        sendJson('POST', { emoji_key: emojiKey }),
      ),

    removeReaction: async (messageId: string, emojiKey: string) =>
      apiRequest<void>(
        servicePath`/api/v1/messages/${messageId}/reactions/${emojiKey}`,
        send('DELETE'),
      ),

    markRead: async (conversationId: string) =>
      apiRequest<void>(servicePath`/api/v1/conversations/${conversationId}/read`, send('POST')),

    sendTyping: async (conversationId: string) =>
      apiRequest<void>(servicePath`/api/v1/conversations/${conversationId}/typing`, send('POST')),

    /** `sendAt` is an ISO 8601 instant in UTC. */
    scheduleMessage: (conversationId: string, content: string, sendAt: string) =>
      apiRequest<void>(
        '/api/v1/messages/scheduled',
        sendJson('POST', { conversation_id: conversationId, content, send_at: sendAt }),
      ),

    listScheduledMessages: () =>
      apiRequest<ScheduledMessageRecord[]>('/api/v1/messages/scheduled', get()),

    cancelScheduledMessage: async (scheduledId: string) =>
      apiRequest<void>(servicePath`/api/v1/messages/scheduled/${scheduledId}`, send('DELETE')),

    listPinnedMessages: async (conversationId: string) =>
      apiRequest<PinEntry[]>(servicePath`/api/v1/conversations/${conversationId}/pins`, get()),

    pinMessage: async (conversationId: string, messageId: string) =>
      apiRequest<void>(
        servicePath`/api/v1/conversations/${conversationId}/pins/${messageId}`,
        send('POST'),
      ),

    unpinMessage: async (conversationId: string, messageId: string) =>
      apiRequest<void>(
        servicePath`/api/v1/conversations/${conversationId}/pins/${messageId}`,
        send('DELETE'),
      ),

    listPolls: async (conversationId: string) =>
      apiRequest<PollRecord[]>(servicePath`/api/v1/conversations/${conversationId}/polls`, get()),

    createPoll: async (conversationId: string, question: string, options: string[]) =>
      apiRequest<PollRecord>(
        servicePath`/api/v1/conversations/${conversationId}/polls`,
        sendJson('POST', { question, options }),
      ),

    votePoll: async (pollId: string, optionIndex: number) =>
      apiRequest<PollRecord>(
        servicePath`/api/v1/polls/${pollId}/vote`,
        sendJson('POST', { option_index: optionIndex }),
      ),

    createReminder: (messageId: string, conversationId: string, minutesFromNow: number, note: string) =>
      apiRequest<void>(
        '/api/v1/reminders',
        sendJson('POST', {
          message_id: messageId,
          conversation_id: conversationId,
          minutes_from_now: minutesFromNow,
          note,
        }),
      ),
  };
}
