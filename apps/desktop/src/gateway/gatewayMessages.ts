import type { CosmeticsRecord, MessageRecord, PresenceStatus, RecordId } from '../api/records';

// The JSON objects that travel over the gateway, by their `type`. The service may send fields the
// interface does not read and may leave some out; the dispatch treats every field as optional in practice.

// ---- room activities, both directions ----

export interface RoomCollabPayloads {
  watch_sync: { ytId: string; by: string };
  whiteboard_stroke: { x1: number; y1: number; x2: number; y2: number; color: string };
  whiteboard_clear: Record<string, never>;
  xox_move: { cells: string[]; xIsNext: boolean };
  laser: { x: number; y: number };
  soundboard: { pad: 'gg' | 'horn' | 'alert' | 'clap' };
}

export type RoomCollabKind = keyof RoomCollabPayloads;

export type RoomCollabMessage = {
  [K in RoomCollabKind]: { type: 'room.collab'; room_id: string; kind: K; payload: RoomCollabPayloads[K] };
}[RoomCollabKind];

// ---- client to service ----

export type PresenceSetStatus = 'in_game' | 'online';

export interface PresenceSetMessage {
  type: 'presence.set';
  status: PresenceSetStatus;
  activity?: string;
}

export interface VoiceStateFields {
  channel_id: RecordId;
  muted: boolean;
  deafened: boolean;
  streaming: boolean;
  stream_resolution?: string | null;
  leave?: boolean;
}

export type VoiceStateMessage = { type: 'voice.state' } & VoiceStateFields;

export type CallSignalFields =
  | { action: 'ring'; conversation_id: RecordId; caller_name: string; caller_avatar: string | null; video: boolean }
  | { action: 'accept'; conversation_id: RecordId; caller_name: string }
  | { action: 'decline'; conversation_id: RecordId }
  | { action: 'cancel'; conversation_id: RecordId };

export type CallSignalMessage = { type: 'call.signal' } & CallSignalFields;

export interface PingMessage {
  type: 'ping';
  ts: number;
}

export type GatewayOutgoing =
  | PingMessage
  | PresenceSetMessage
  | VoiceStateMessage
  | RoomCollabMessage
  | CallSignalMessage;

// ---- service to client ----

export type CallSignalAction = 'ring' | 'accept' | 'decline' | 'cancel';

/** A member's voice state as the service reports it: what this client sends, plus whose it is. */
export type VoiceStateEvent = { user_id: RecordId } & VoiceStateFields;

export type GatewayEvent =
  | { type: 'pong'; ts: number }
  | { type: 'message.created'; message: MessageRecord }
  | { type: 'message.updated'; conversation_id: RecordId; message_id: RecordId; content: string }
  | { type: 'message.deleted'; conversation_id: RecordId; message_id: RecordId }
  | {
      type: 'message.reaction';
      conversation_id: RecordId;
      message_id: RecordId;
      user_id: RecordId;
      emoji_key: string;
      action: 'add' | 'remove';
    }
  | { type: 'message.receipt'; conversation_id: RecordId; message_id: RecordId; state: string }
  | { type: 'presence.update'; user_id: RecordId; status: PresenceStatus }
  | ({ type: 'voice.state' } & VoiceStateEvent)
  | { type: 'typing.start'; conversation_id: RecordId; user_id: RecordId }
  | { type: 'friend.updated'; actor_id: RecordId; actor_display_name: string; status: string }
  | { type: 'user.updated' }
  | { type: 'user.cosmetics_updated'; cosmetics: CosmeticsRecord }
  | { type: 'market.gift_received'; from_username: string; item_title: string; note: string }
  | { type: 'wallet.updated'; balance_kurus: number }
  | {
      type: 'call.signal';
      action: CallSignalAction;
      conversation_id: RecordId;
      caller_id: RecordId;
      caller_name: string;
      caller_avatar: string | null;
      video: boolean;
    }
  | { type: 'system.update_available'; latest_version: string; download_url: string; announcement: string }
  | { type: 'system.announcement'; title: string; message: string }
  | { type: 'session.terminated'; reason: string }
  | { type: 'conversation.pins_updated'; conversation_id: RecordId }
  | { type: 'poll.updated'; conversation_id: RecordId }
  | RoomCollabMessage;

export type GatewayEventType = GatewayEvent['type'];
