// Shapes of the records the chat service sends. Keys stay snake_case exactly as on the
// wire, so the same field name is used by the client, the store and the screens.

/** An opaque identifier: compared, put into paths, never parsed. */
export type RecordId = string;

/** An ISO 8601 timestamp text. */
export type Timestamp = string;

/**
 * A media address: either a service path beginning "/api/v1/media/" (fetched with the
 * access token into a blob address) or any other address, used unchanged.
 */
export type MediaAddress = string;

export const PRESENCE_STATUSES = ['online', 'in_game', 'idle', 'dnd', 'offline'] as const;

export type PresenceStatus = (typeof PRESENCE_STATUSES)[number];

export type SystemRole = 'user' | 'moderator' | 'admin';

export type AccountStatus = 'active' | 'suspended' | 'banned';

export interface UserRecord {
  id: RecordId;
  username: string;
  display_name: string;
  email: string;
  email_verified: boolean;
  avatar_url: MediaAddress | null;
  banner_url: MediaAddress | null;
  bio: string;
  has_phone: boolean;
  system_role: SystemRole;
  account_status: AccountStatus;
}

/** Answer of a sign-in or e-mail verification. */
export interface AuthTokens {
  access_token: string;
  refresh_token: string;
  user: UserRecord;
}

/** Answer of a token refresh: the two tokens without the user. */
export type SessionTokens = Pick<AuthTokens, 'access_token' | 'refresh_token'>;

export type ConversationKind = 'dm' | 'group_dm';

export interface ConversationMember {
  user_id: RecordId;
  username: string;
  display_name: string;
  avatar_url: MediaAddress | null;
  presence: PresenceStatus;
}

export interface ConversationSummary {
  id: RecordId;
  /** "dm" or "group_dm"; any other value is treated like a one-to-one conversation. */
  kind: ConversationKind | (string & {});
  title: string | null;
  members: ConversationMember[];
  unread_count: number;
  last_message_preview?: string | null;
}

export interface ReactionEntry {
  /** The emoji itself or a reaction id. */
  emoji_key: string;
  count: number;
  reacted_by_me: boolean;
}

export interface AttachmentRecord {
  id: RecordId;
  download_url: MediaAddress;
  /** "view_once_" marks media that opens once, "sticker_" marks a sticker. */
  original_filename: string;
  detected_mime: string;
  size_bytes: number;
  duration_ms?: number | null;
}

export type MessageType = 'text' | 'media' | 'voice_note';

/** A message as the store holds it, after the store's normaliser filled the defaults. */
export interface MessageRecord {
  id: RecordId;
  conversation_id: RecordId;
  sender_id: RecordId | null;
  sender_username?: string;
  sender_display_name?: string;
  sender_avatar_url?: MediaAddress | null;
  content: string;
  message_type: MessageType | (string & {});
  attachments: AttachmentRecord[];
  reactions: ReactionEntry[];
  reply_to_message_id: RecordId | null;
  created_at: Timestamp;
  is_edited: boolean;
  delivered_count: number;
  read_count: number;
}

export type FriendStatus = 'pending' | 'accepted';

export interface FriendEntry {
  /** The friendship id, not the peer's user id. */
  id: RecordId;
  peer_id: RecordId;
  peer_username: string;
  peer_display_name: string;
  peer_avatar_url: MediaAddress | null;
  peer_presence: PresenceStatus;
  status: FriendStatus;
  /** For a pending request: sent to the signed-in user (true) or by them (false). */
  incoming: boolean;
}

export interface ServerSummary {
  id: RecordId;
  name: string;
  member_count: number;
}

export type ChannelKind = 'text' | 'voice';

export interface VoiceParticipant {
  user_id: RecordId;
  channel_id: RecordId;
  muted: boolean;
  deafened: boolean;
  streaming: boolean;
  stream_resolution: string | null;
}

export interface ChannelRecord {
  id: RecordId;
  name: string;
  /** Every value other than "voice" is a text channel. */
  kind: ChannelKind | (string & {});
  /** Carries a text channel's messages; a text channel without one cannot be opened. */
  conversation_id?: RecordId | null;
  voice_participants?: VoiceParticipant[];
}

export interface ServerMember {
  user_id: RecordId;
  username: string;
  display_name: string;
  /** Server nickname, preferred over display_name in the server's member list. */
  nickname?: string | null;
  avatar_url: MediaAddress | null;
  presence: PresenceStatus;
}

export interface RoleRecord {
  id: RecordId;
  name: string;
  /** 0xRRGGBB. */
  color_rgb: number;
}

export interface ServerDetail {
  id: RecordId;
  name: string;
  channels: ChannelRecord[];
  members: ServerMember[];
  roles: RoleRecord[];
}

export interface CosmeticsRecord {
  user_id: RecordId;
  avatar_frame_css: string | null;
  nameplate_css: string | null;
  chat_bubble_css: string | null;
  badge_label: string | null;
  custom_status_emoji: string;
  custom_status_text: string;
  game_activity: string;
}

export interface AudioProfile {
  echo_cancellation: boolean;
  noise_suppression: boolean;
  auto_gain_control: boolean;
  sample_rate_hz: number;
  dtx: boolean;
  red_fec: boolean;
  bitrate_bps: number;
}

export interface VideoLimits {
  max_height: number;
  max_fps: number;
  max_bitrate_kbps: number;
  /** Codec names, the first preferred. */
  preferred_codecs: string[];
}

/** Media-room token for a voice channel or a direct call. */
export interface TokenMeta {
  livekit_url: string;
  token: string;
  /** Handed unchanged to the peer connection; used only when not empty. */
  ice_servers: RTCIceServer[];
  audio_profile: AudioProfile;
  video_limits: VideoLimits;
}
