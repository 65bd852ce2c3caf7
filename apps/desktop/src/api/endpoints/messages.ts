// Messages, reactions, receipts, scheduled messages, pins, polls and reminders.

import { messageRecord } from '../records';
import { pinEntry, pollRecord, scheduledMessageRecord } from './answers';
import { randomUuid } from '../uuid';
import { decoded, decodedList, get, send, sendJson, servicePath, withQuery, type EndpointClient } from './request';
import type { SendMessageBody } from './types';

/** The conversation view shows the newest page only. */
export const MESSAGE_PAGE_SIZE = 60;

export function messageEndpoints({ apiRequest }: EndpointClient) {
  return {
    /** Oldest first. */
    listMessages: async (conversationId: string) =>
      apiRequest(
        withQuery(servicePath`/api/v1/conversations/${conversationId}/messages`, {
          limit: MESSAGE_PAGE_SIZE,
        }),
        get(),
      ).then(decodedList('message', messageRecord)),

    /**
     * A fresh idempotency key per call unless the caller keeps one: the client's own repetitions
     * (after a token renewal or the switch to the local service) reuse it, and so does a user's
     * second try of a send whose answer was lost, so the service stores the message once.
     */
    sendMessage: async (conversationId: string, body: SendMessageBody, idempotencyKey: string = randomUuid()) =>
      apiRequest(servicePath`/api/v1/conversations/${conversationId}/messages`, {
        ...sendJson('POST', {
          content: body.content,
          message_type: body.message_type,
          reply_to_message_id: body.reply_to_message_id || undefined,
          attachment_ids: body.attachment_ids,
        }),
        headers: { 'Idempotency-Key': idempotencyKey },
      }).then(decoded('message', messageRecord)),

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
      apiRequest('/api/v1/messages/scheduled', get()).then(decodedList('scheduled message', scheduledMessageRecord)),

    cancelScheduledMessage: async (scheduledId: string) =>
      apiRequest<void>(servicePath`/api/v1/messages/scheduled/${scheduledId}`, send('DELETE')),

    listPinnedMessages: async (conversationId: string) =>
      apiRequest(servicePath`/api/v1/conversations/${conversationId}/pins`, get()).then(decodedList('pin', pinEntry)),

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
      apiRequest(servicePath`/api/v1/conversations/${conversationId}/polls`, get()).then(decodedList('poll', pollRecord)),

    createPoll: async (conversationId: string, question: string, options: string[]) =>
      apiRequest(
        servicePath`/api/v1/conversations/${conversationId}/polls`,
        sendJson('POST', { question, options }),
      ).then(decoded('poll', pollRecord)),

    votePoll: async (pollId: string, optionIndex: number) =>
      apiRequest(
        servicePath`/api/v1/polls/${pollId}/vote`,
        sendJson('POST', { option_index: optionIndex }),
      ).then(decoded('poll', pollRecord)),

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
