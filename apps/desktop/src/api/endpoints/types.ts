// What the endpoint methods send. What they answer is decoded (answers.ts), and typed from there.

import type { MessageType, PresenceStatus, RecordId } from '../records';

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

/** Exactly one kind of change per request: the avatar, the banner, or the profile form. */
export type ProfileUpdate =
  | { avatar_url: string }
  | { banner_url: string }
  | { display_name?: string; bio: string; phone?: string };

export interface E2eeKeyUpload {
  identity_public_key_b64: string;
  signed_prekey_public_b64: string;
  signed_prekey_signature_b64: string;
  one_time_prekeys: string[];
}

export interface RichStatusUpdate {
  presence: PresenceStatus;
  custom_status_emoji?: string;
  custom_status_text?: string;
  game_activity?: string;
}

/** What `sendMessage` sends; see messageBodies for the body of each kind of message. */
export interface SendMessageBody {
  content: string;
  message_type: MessageType;
  /** Left out when not replying. */
  reply_to_message_id?: RecordId | null;
  attachment_ids?: RecordId[];
}

export type ServerTemplate = 'gaming' | 'study' | 'creator' | 'dev';

export interface LfgPostForm {
  game_name: string;
  mode_label: string;
  rank_requirement: string;
  description: string;
  slots_total: number;
  mic_required: boolean;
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

export interface MarketItemForm {
  category: string;
  title: string;
  description: string;
  price_kurus: number;
  rarity: string;
  css_variant: string;
  icon_emoji: string;
}
