import type { RecordId } from '../api/records';

// The JSON objects that travel over the gateway, by their `type`. What this client sends is typed
// here; what it receives is decoded at the edge (gatewayEvents.ts).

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

// Decoded where they enter; their types come from the decoders.
export type {
  CallSignalAction,
  GatewayEvent,
  GatewayEventType,
  RoomCollabEvent,
  VoiceStateEvent,
} from './gatewayEvents';
