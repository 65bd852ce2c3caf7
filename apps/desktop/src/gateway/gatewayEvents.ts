// What the service sends over the gateway, as decoders by `type`. The types the dispatch and the
// listeners see are derived from these, so an event reaches them only in the shape they rely on.

import * as v from 'valibot';
import { count, decodeOrDrop, flag, id, maybe, nameText, openChoice, text, textOrNull } from '../api/decode';
import { cosmeticsRecord, messageRecord, presence } from '../api/records';

export type CallSignalAction = 'ring' | 'accept' | 'decline' | 'cancel';

const event = <T extends string, E extends v.ObjectEntries>(type: T, entries: E) =>
  v.object({ type: v.literal(type), ...entries });

const conversationEvent = <T extends string>(type: T) => event(type, { conversation_id: id });

const messageEvent = <T extends string, E extends v.ObjectEntries>(type: T, entries: E) =>
  event(type, { conversation_id: id, message_id: id, ...entries });

export const voiceStateEvent = event('voice.state', {
  user_id: id,
  channel_id: id,
  muted: flag,
  deafened: flag,
  streaming: flag,
  stream_resolution: maybe(v.nullable(v.string())),
  leave: maybe(v.boolean()),
});

/** A room activity's message; its payload is another client's and is checked by the activity itself. */
export const roomCollabEvent = event('room.collab', { room_id: id, kind: text, payload: v.optional(v.unknown()) });

const EVENT_DECODERS = [
  event('pong', { ts: count }),
  event('message.created', { message: messageRecord }),
  // A missing text is an emptied message; a text of another type is no edit at all, and the message
  // keeps what it said.
  messageEvent('message.updated', { content: v.optional(v.string(), '') }),
  messageEvent('message.deleted', {}),
  messageEvent('message.reaction', {
    user_id: id,
    // An empty key names no emoji; a reaction without one has nothing to count.
    emoji_key: v.pipe(v.string(), v.minLength(1)),
    action: v.picklist(['add', 'remove']),
  }),
  // The reader, when the service names one: the user's own receipts come from their other clients.
  messageEvent('message.receipt', { state: text, user_id: maybe(id) }),
  event('presence.update', { user_id: id, status: presence }),
  voiceStateEvent,
  event('typing.start', { conversation_id: id, user_id: id }),
  event('friend.updated', { actor_id: text, actor_display_name: nameText, status: text }),
  event('user.updated', {}),
  event('user.cosmetics_updated', { cosmetics: cosmeticsRecord }),
  // The giver's handle is only shown here, inside a sentence it must not turn around.
  event('market.gift_received', { from_username: nameText, item_title: text, note: text }),
  // A balance is only shown when there is one; a toast with a made-up 0 would mislead.
  event('wallet.updated', { balance_kurus: v.number() }),
  event('call.signal', {
    // Actions this client does not know are ignored by the calls area.
    action: openChoice<CallSignalAction>(),
    conversation_id: id,
    caller_id: text,
    caller_name: nameText,
    caller_avatar: textOrNull,
    video: flag,
  }),
  event('system.update_available', { latest_version: text, download_url: text, announcement: text }),
  event('system.announcement', { title: text, message: text }),
  event('session.terminated', { reason: text }),
  conversationEvent('conversation.pins_updated'),
  conversationEvent('poll.updated'),
  roomCollabEvent,
] as const;

const gatewayEvent = v.variant('type', EVENT_DECODERS);

export type GatewayEvent = v.InferOutput<typeof gatewayEvent>;
export type GatewayEventType = GatewayEvent['type'];
export type VoiceStateEvent = Omit<v.InferOutput<typeof voiceStateEvent>, 'type'>;
export type RoomCollabEvent = v.InferOutput<typeof roomCollabEvent>;

const KNOWN_TYPES: ReadonlySet<string> = new Set(EVENT_DECODERS.map((decoder) => decoder.entries.type.literal));

/**
 * The event in the shape its listeners rely on, or null. An unknown type is ignored quietly (the
 * service may add some); a known one that does not decode is dropped and logged once for its type.
 */
export function decodeGatewayEvent(frame: Record<string, unknown>): GatewayEvent | null {
  const type = frame.type;
  if (typeof type !== 'string' || !KNOWN_TYPES.has(type)) return null;
  return decodeOrDrop(`gateway ${type}`, gatewayEvent, frame);
}
