// Request and answer shapes of the endpoint methods beyond the shared records. Answers whose
// shape belongs to a screen are typed by that screen through the methods' type parameters.

import type { MessageType, PresenceStatus, RecordId, Timestamp } from '../records';

export interface HealthStatus {
  /** "ok" means healthy. */
  status: string;
  service: string;
  version: string;
}

/** The plain {message} answer of many actions, shown to the user. */
export interface MessageAnswer {
  message: string;
}

export interface UsernameCheck {
  available: boolean;
  /** Shown when the name is not available. */
  reason: string;
}

export interface RegistrationForm {
  full_name: string;
  username: string;
  email: string;
  password: string;
  /** Left out of the request when empty. */
  phone?: string;
  kvkk_privacy_notice_accepted: boolean;
  terms_accepted: boolean;
  kvkk_explicit_consent_accepted: boolean;
}

export interface RegistrationAnswer {
  /** The address to verify. */
  email: string;
  message: string;
}

export type TwoFactorMethod = 'totp' | 'sms' | 'none';

export interface TwoFactorStatus {
  enabled: boolean;
  method: TwoFactorMethod | (string & {});
  sms_phone?: string | null;
}

export interface TotpSetup {
  qr_svg: string;
  secret_base32: string;
}

export interface SessionRecord {
  id: RecordId;
  device_name: string;
  current: boolean;
  created_at: Timestamp;
}

/** Exactly one kind of change per request: the avatar, the banner, or the profile form. */
export type ProfileUpdate =
  | { avatar_url: string }
  | { banner_url: string }
  | { display_name?: string; bio: string; phone?: string };

export interface PrivacySettings {
  direct_p2p_trusted_only: boolean;
  show_read_receipts: boolean;
  show_typing_indicator: boolean;
  allow_dms_from_non_friends: boolean;
}

export interface E2eeKeyUpload {
  identity_public_key_b64: string;
  signed_prekey_public_b64: string;
  signed_prekey_signature_b64: string;
  one_time_prekeys: string[];
}

export interface LinkedAccountRecord {
  provider: string;
  handle: string;
  rank_label: string;
}

export interface RichStatusUpdate {
  presence: PresenceStatus;
  custom_status_emoji?: string;
  custom_status_text?: string;
  game_activity?: string;
}

export interface FriendRequestAnswer {
  /** "accepted" when the other side had already asked. */
  status: string;
}

export interface BlockedUserRecord {
  user_id: RecordId;
  username: string;
  display_name: string;
}

/** What `sendMessage` sends; see messageBodies for the body of each kind of message. */
export interface SendMessageBody {
  content: string;
  message_type: MessageType;
  /** Left out when not replying. */
  reply_to_message_id?: RecordId | null;
  attachment_ids?: RecordId[];
}

export interface ScheduledMessageRecord {
  id: RecordId;
  content: string;
  send_at: Timestamp;
}

export interface PinEntry {
  message_id: RecordId;
  sender_display_name: string;
  preview_text: string;
}

export interface PollOption {
  /** The value sent when voting. */
  index: number;
  label: string;
  votes: number;
  voted_by_me: boolean;
}

export interface PollRecord {
  id: RecordId;
  question: string;
  options: PollOption[];
  total_votes: number;
  creator_username: string;
}

export interface StickerRecord {
  id: RecordId;
  title: string;
  media_url: string;
}

export interface ServerRef {
  id: RecordId;
  name: string;
}

export type ServerTemplate = 'gaming' | 'study' | 'creator' | 'dev';

export interface PublicServerEntry {
  id: RecordId;
  name: string;
  description: string;
}

/** Flags are the integers 1 and 0, not booleans. */
export interface ServerSecuritySettings {
  is_public: number;
  category: string;
  tags: string;
  vanity_slug: string | null;
  welcome_message: string;
  rules_text: string;
  automod_profanity: number;
  automod_spam: number;
  automod_links: number;
  automod_caps: number;
  raid_lockdown: number;
  verification_gate_minutes: number;
  boost_level: number;
}

export type RsvpStatus = 'going' | 'maybe' | 'no';

export interface LfgPostForm {
  game_name: string;
  mode_label: string;
  rank_requirement: string;
  description: string;
  slots_total: number;
  mic_required: boolean;
}

export interface LfgLobby {
  conversation_id: RecordId;
  title: string;
}

export interface MarketCheckoutRequest {
  order_kind: string;
  item_id: RecordId;
  payment_method: 'wallet';
  /** Both gift keys only for a gift. */
  gift_recipient_username?: string;
  gift_note?: string;
  pre_info_accepted: true;
  distance_sales_accepted: true;
  digital_waiver_accepted: true;
}

export interface SupportTicketForm {
  category: string;
  subject: string;
  body: string;
}

export interface ReportForm {
  target_type: 'user' | 'stream' | (string & {});
  target_id: RecordId;
  reason_code: string;
  description: string;
}

export type AppealDecision = 'approve' | 'reject';

export interface AuditChainVerdict {
  intact: boolean;
  checked_entries: number;
  broken_at_id: RecordId | number | null;
}

export interface AdminUserQuery {
  q?: string;
  role?: string;
  status?: string;
}

export type AdminUserUpdate =
  | { system_role: 'user' | 'moderator' | 'admin' }
  | { email_verified: true }
  | { account_status: 'active' | 'suspended' | 'banned' };

export type ReportAction = 'delete_message' | 'suspend' | 'warn';

export interface BroadcastAnswer {
  reached_users: number;
}

export interface MarketItemForm {
  category: string;
  title: string;
  description: string;
  price_kurus: number;
  rarity: string;
  css_variant: string;
  icon_emoji: string;
}
