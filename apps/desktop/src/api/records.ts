// Shapes of the records the chat service sends. Keys stay snake_case exactly as on the wire, so the
// same field name is used by the client, the store and the screens. Each shape is a decoder; its type
// is derived from it, so the check at the edge and the type the code relies on cannot drift apart.

import * as v from 'valibot';
import { count, flag, id, idOrNull, listOf, maybe, nameOrNull, nameText, openChoice, shownName, text, textOrNull, choice } from './decode';

/**
 * A record as the service sends it: every field its decoder reads, of that field's type, and maybe
 * more that the interface leaves alone. The fake service builds its answers and events to this, so
 * a change of the contract fails the type check on both sides.
 */
export type OnTheWire<T> = T & { readonly [field: string]: unknown };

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

/** Any other presence, and a missing one, shows as offline. */
export const presence = choice(PRESENCE_STATUSES, 'offline');

const SYSTEM_ROLES = ['user', 'moderator', 'admin'] as const;
export type SystemRole = (typeof SYSTEM_ROLES)[number];

const ACCOUNT_STATUSES = ['active', 'suspended', 'banned'] as const;
export type AccountStatus = (typeof ACCOUNT_STATUSES)[number];

export const userRecord = v.object({
  id,
  username: text,
  display_name: nameText,
  email: text,
  email_verified: flag,
  avatar_url: textOrNull,
  banner_url: textOrNull,
  bio: text,
  has_phone: flag,
  // An unknown role opens nothing beyond what an ordinary user sees.
  system_role: choice(SYSTEM_ROLES, 'user'),
  account_status: choice(ACCOUNT_STATUSES, 'active'),
});
export type UserRecord = v.InferOutput<typeof userRecord>;

const token = v.pipe(v.string(), v.minLength(1));

export const sessionTokens = v.object({ access_token: token, refresh_token: token });
/** Answer of a token refresh: the two tokens without the user. */
export type SessionTokens = v.InferOutput<typeof sessionTokens>;

export const authTokens = v.object({ access_token: token, refresh_token: token, user: userRecord });
/** Answer of a sign-in or e-mail verification. */
export type AuthTokens = v.InferOutput<typeof authTokens>;

export type ConversationKind = 'dm' | 'group_dm';

export const conversationMember = v.object({
  user_id: id,
  username: text,
  display_name: nameText,
  avatar_url: textOrNull,
  presence,
});
export type ConversationMember = v.InferOutput<typeof conversationMember>;

export const conversationSummary = v.object({
  id,
  /** "dm" or "group_dm"; any other value is treated like a one-to-one conversation. */
  kind: openChoice<ConversationKind>(),
  title: nameOrNull,
  members: listOf('conversation member', conversationMember),
  unread_count: count,
  last_message_preview: maybe(v.nullable(v.string())),
});
export type ConversationSummary = v.InferOutput<typeof conversationSummary>;

export const reactionEntry = v.object({
  /** The emoji itself or a reaction id. */
  emoji_key: v.pipe(v.string(), v.minLength(1)),
  // An entry stands for at least one person; one of no one (or of a part of one) is left out.
  count: v.pipe(v.number(), v.integer(), v.minValue(1)),
  reacted_by_me: flag,
});
export type ReactionEntry = v.InferOutput<typeof reactionEntry>;

export const attachmentRecord = v.object({
  id,
  download_url: v.string(),
  /** "view_once_" marks media that opens once, "sticker_" marks a sticker. */
  original_filename: text,
  detected_mime: text,
  size_bytes: count,
  duration_ms: maybe(v.nullable(v.pipe(v.number(), v.finite()))),
});
export type AttachmentRecord = v.InferOutput<typeof attachmentRecord>;

export type MessageType = 'text' | 'media' | 'voice_note';

/** A message with the defaults filled: a missing text is empty, missing lists are empty. */
export const messageRecord = v.object({
  id,
  conversation_id: id,
  sender_id: idOrNull,
  sender_username: maybe(v.string()),
  sender_display_name: maybe(shownName),
  sender_avatar_url: maybe(v.nullable(v.string())),
  content: text,
  message_type: openChoice<MessageType>(),
  attachments: listOf('attachment', attachmentRecord),
  reactions: listOf('reaction', reactionEntry),
  reply_to_message_id: idOrNull,
  created_at: text,
  is_edited: flag,
  delivered_count: count,
  read_count: count,
});
export type MessageRecord = v.InferOutput<typeof messageRecord>;

export type FriendStatus = 'pending' | 'accepted';

export const friendEntry = v.object({
  /** The friendship id, not the peer's user id. */
  id,
  peer_id: id,
  peer_username: text,
  peer_display_name: nameText,
  peer_avatar_url: textOrNull,
  peer_presence: presence,
  status: choice(['pending', 'accepted'], 'pending'),
  /** For a pending request: sent to the signed-in user (true) or by them (false). */
  incoming: flag,
});
export type FriendEntry = v.InferOutput<typeof friendEntry>;

export const serverSummary = v.object({ id, name: nameText, member_count: count });
export type ServerSummary = v.InferOutput<typeof serverSummary>;

export type ChannelKind = 'text' | 'voice';

export const voiceParticipant = v.object({
  user_id: id,
  channel_id: id,
  muted: flag,
  deafened: flag,
  streaming: flag,
  stream_resolution: textOrNull,
});
export type VoiceParticipant = v.InferOutput<typeof voiceParticipant>;

export const channelRecord = v.object({
  id,
  name: nameText,
  /** Every value other than "voice" is a text channel. */
  kind: openChoice<ChannelKind>(),
  /** Carries a text channel's messages; a text channel without one cannot be opened. */
  conversation_id: maybe(v.nullable(id)),
  voice_participants: maybe(listOf('voice participant', voiceParticipant)),
});
export type ChannelRecord = v.InferOutput<typeof channelRecord>;

export const serverMember = v.object({
  user_id: id,
  username: text,
  display_name: nameText,
  /** Server nickname, preferred over display_name in the server's member list. */
  nickname: maybe(v.nullable(shownName)),
  avatar_url: textOrNull,
  presence,
});
export type ServerMember = v.InferOutput<typeof serverMember>;

export const roleRecord = v.object({
  id,
  name: nameText,
  /** 0xRRGGBB. */
  color_rgb: count,
});
export type RoleRecord = v.InferOutput<typeof roleRecord>;

export const serverDetail = v.object({
  id,
  name: nameText,
  channels: listOf('channel', channelRecord),
  members: listOf('server member', serverMember),
  roles: listOf('role', roleRecord),
});
export type ServerDetail = v.InferOutput<typeof serverDetail>;

/**
 * The name of a style variant, which the screens turn into one class: letters, digits and dashes.
 * Anything else reads as none, since a space would add classes of the record's choosing to what it
 * styles, such as ones that lay a name over the whole window.
 */
export const STYLE_VARIANT = /^[a-z0-9-]+$/i;
const styleVariant = v.fallback(v.nullable(v.pipe(v.string(), v.regex(STYLE_VARIANT))), null);

export const cosmeticsRecord = v.object({
  user_id: id,
  avatar_frame_css: styleVariant,
  nameplate_css: styleVariant,
  chat_bubble_css: styleVariant,
  badge_label: nameOrNull,
  custom_status_emoji: text,
  custom_status_text: text,
  game_activity: text,
});
export type CosmeticsRecord = v.InferOutput<typeof cosmeticsRecord>;

const audioProfile = v.object({
  echo_cancellation: flag,
  noise_suppression: flag,
  auto_gain_control: flag,
  sample_rate_hz: v.number(),
  dtx: flag,
  red_fec: flag,
  bitrate_bps: v.number(),
});
export type AudioProfile = v.InferOutput<typeof audioProfile>;

const videoLimits = v.object({
  max_height: v.number(),
  max_fps: v.number(),
  max_bitrate_kbps: v.number(),
  /** Codec names, the first preferred. */
  preferred_codecs: listOf('codec name', v.string()),
});
export type VideoLimits = v.InferOutput<typeof videoLimits>;

// Handed unchanged to the peer connection, which throws on an entry without addresses.
const iceServer = v.object({
  urls: v.union([v.string(), v.array(v.string())]),
  username: maybe(v.string()),
  credential: maybe(v.string()),
});

export const tokenMeta = v.object({
  livekit_url: v.string(),
  token: v.string(),
  /** Handed unchanged to the peer connection; used only when not empty. */
  ice_servers: listOf('ice server', iceServer),
  // The room is set up from these numbers: a token without them cannot be used.
  audio_profile: audioProfile,
  video_limits: videoLimits,
});
/** Media-room token for a voice channel or a direct call. */
export type TokenMeta = v.InferOutput<typeof tokenMeta>;
