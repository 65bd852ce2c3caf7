// Decoders of the endpoint answers beyond the shared records; each answer's type is derived from its
// decoder, so a screen gets exactly the shape that was checked when the answer came in.

import * as v from 'valibot';
import { byId, type Decoder, count, flag, id, idOrNull, listOf, maybe, nameText, openChoice, text, textOrNull, texts } from '../decode';
import { cosmeticsRecord, presence, STYLE_VARIANT } from '../records';

const optionalText = maybe(v.nullable(v.string()));
const optionalCount = maybe(v.nullable(v.number()));

// ---- sign-in and account ----

export const healthStatus = v.object({ status: text, service: text, version: text });
export type HealthStatus = v.InferOutput<typeof healthStatus>;

/** The plain {message} answer of many actions, shown to the user. */
export const messageAnswer = v.object({ message: text });
export type MessageAnswer = v.InferOutput<typeof messageAnswer>;

export const usernameCheck = v.object({
  available: flag,
  /** Shown when the name is not available. */
  reason: text,
});
export type UsernameCheck = v.InferOutput<typeof usernameCheck>;

export const registrationAnswer = v.object({
  /** The address to verify. */
  email: text,
  message: text,
});
export type RegistrationAnswer = v.InferOutput<typeof registrationAnswer>;

export type TwoFactorMethod = 'totp' | 'sms' | 'none';

export const twoFactorStatus = v.object({
  enabled: flag,
  method: openChoice<TwoFactorMethod>(),
  sms_phone: optionalText,
});
export type TwoFactorStatus = v.InferOutput<typeof twoFactorStatus>;

export const totpSetup = v.object({ qr_svg: text, secret_base32: text });
export type TotpSetup = v.InferOutput<typeof totpSetup>;

export const sessionRecord = v.object({ id, device_name: text, current: flag, created_at: text });
export type SessionRecord = v.InferOutput<typeof sessionRecord>;

export const privacySettings = v.object({
  direct_p2p_trusted_only: flag,
  show_read_receipts: flag,
  show_typing_indicator: flag,
  allow_dms_from_non_friends: flag,
});
export type PrivacySettings = v.InferOutput<typeof privacySettings>;

export const linkedAccountRecord = v.object({ provider: text, handle: text, rank_label: text });
export type LinkedAccountRecord = v.InferOutput<typeof linkedAccountRecord>;

/** Answer of the registration screen's document request; missing texts keep the built-in ones. */
export const kvkkDocuments = v.object({ data_controller: maybe(v.string()), privacy_notice_summary_tr: maybe(v.string()) });
export type KvkkDocuments = v.InferOutput<typeof kvkkDocuments>;

// ---- people ----

export const friendRequestAnswer = v.object({
  /** "accepted" when the other side had already asked. */
  status: text,
});
export type FriendRequestAnswer = v.InferOutput<typeof friendRequestAnswer>;

export const blockedUserRecord = v.object({ user_id: id, username: text, display_name: nameText });
export type BlockedUserRecord = v.InferOutput<typeof blockedUserRecord>;

/** One person of the directory (`searchUsers`). */
export const directoryEntry = v.object({ id, username: text, display_name: nameText, avatar_url: textOrNull, presence });
export type DirectoryEntry = v.InferOutput<typeof directoryEntry>;

export type FriendshipStatus = 'none' | 'pending_incoming' | 'pending_outgoing' | 'accepted';

/** Answer of `getUserCardDetails`. */
export const userCardRecord = v.object({
  username: text,
  display_name: nameText,
  avatar_url: textOrNull,
  banner_url: textOrNull,
  bio: text,
  presence: maybe(v.nullable(presence)),
  cosmetics: v.fallback(v.nullable(cosmeticsRecord), null),
  is_new_account: flag,
  friendship_status: maybe(v.nullable(v.picklist(['none', 'pending_incoming', 'pending_outgoing', 'accepted']))),
  friendship_id: idOrNull,
  secret_note: textOrNull,
  linked_accounts: listOf('linked account', linkedAccountRecord),
  mutual_servers: texts,
  mutual_groups: maybe(texts),
  mutual_friends: maybe(texts),
});
export type UserCardRecord = v.InferOutput<typeof userCardRecord>;
export type LinkedAccount = LinkedAccountRecord;

export const inboxMention = v.object({
  message_id: id,
  conversation_id: id,
  /** "mention"; any other value is a reply. */
  kind: text,
  sender_display_name: nameText,
  content: text,
});
export type InboxMention = v.InferOutput<typeof inboxMention>;

export const reminderRecord = v.object({ id, note: text, remind_at: text });
export type ReminderRecord = v.InferOutput<typeof reminderRecord>;

/** Answer of `getUnifiedInbox`. */
export const inboxRecord = v.object({
  mentions: listOf('inbox mention', inboxMention),
  reminders: listOf('reminder', reminderRecord),
});
export type InboxRecord = v.InferOutput<typeof inboxRecord>;

export const supportTicketMessage = v.object({
  id,
  /** 1 for the support team, else 0. */
  is_staff: count,
  body: text,
});
export type SupportTicketMessage = v.InferOutput<typeof supportTicketMessage>;

/** One entry of `listMyTickets`. */
export const supportTicketThread = v.object({
  ticket: v.object({ id, subject: text, status: text }),
  messages: listOf('support ticket message', supportTicketMessage),
});
export type SupportTicketThread = v.InferOutput<typeof supportTicketThread>;

export const storyRecord = v.object({ id, username: text, display_name: nameText, text_content: text });
export type StoryRecord = v.InferOutput<typeof storyRecord>;

/** One conversation's stored preferences; their fields belong to whoever stored them. */
export const conversationPrefs = v.looseObject({ conversation_id: id });
export type ConversationPrefs = v.InferOutput<typeof conversationPrefs>;

// ---- messages ----

export const scheduledMessageRecord = v.object({ id, content: text, send_at: text });
export type ScheduledMessageRecord = v.InferOutput<typeof scheduledMessageRecord>;

export const pinEntry = v.object({ message_id: id, sender_display_name: nameText, preview_text: text });
export type PinEntry = v.InferOutput<typeof pinEntry>;

export const pollOption = v.object({
  /** The value sent when voting. */
  index: v.number(),
  label: text,
  votes: count,
  voted_by_me: flag,
});
export type PollOption = v.InferOutput<typeof pollOption>;

export const pollRecord = v.object({
  id,
  question: text,
  options: listOf('poll option', pollOption),
  total_votes: count,
  creator_username: text,
});
export type PollRecord = v.InferOutput<typeof pollRecord>;

export const stickerRecord = v.object({ id, title: text, media_url: text });
export type StickerRecord = v.InferOutput<typeof stickerRecord>;

// ---- servers ----

export const serverRef = v.object({ id, name: nameText });
export type ServerRef = v.InferOutput<typeof serverRef>;

export const inviteAnswer = v.object({ code: v.pipe(v.string(), v.minLength(1)) });
export const createdServerAnswer = v.object({ id });
export const officialHubAnswer = v.object({ server_id: id });

export const publicServerEntry = v.object({ id, name: nameText, description: text });
export type PublicServerEntry = v.InferOutput<typeof publicServerEntry>;

/** Flags are the integers 1 and 0, not booleans. */
export const serverSecuritySettings = v.object({
  is_public: count,
  category: text,
  tags: text,
  vanity_slug: textOrNull,
  welcome_message: text,
  rules_text: text,
  automod_profanity: count,
  automod_spam: count,
  automod_links: count,
  automod_caps: count,
  raid_lockdown: count,
  verification_gate_minutes: count,
  boost_level: count,
});
export type ServerSecuritySettings = v.InferOutput<typeof serverSecuritySettings>;

export type RsvpStatus = 'going' | 'maybe' | 'no';

export const serverEvent = v.object({
  id,
  title: text,
  game_name: text,
  /** Free text such as "Bu Akşam 21:00", shown unchanged. */
  starts_at: text,
  /** Each user's answer, by user id. */
  rsvp: maybe(v.nullable(byId('event answer', v.string() as Decoder<RsvpStatus | (string & {})>))),
});
export type ServerEvent = v.InferOutput<typeof serverEvent>;

/** Answer of `getServerSecuritySettings`. */
export const serverSecurityOverview = v.object({
  settings: maybe(v.nullable(serverSecuritySettings)),
  analytics: maybe(v.nullable(v.object({ total_messages: count }))),
  events: maybe(v.nullable(listOf('server event', serverEvent))),
});
export type ServerSecurityOverview = v.InferOutput<typeof serverSecurityOverview>;

// ---- looking for a group ----

export const lfgLobby = v.object({ conversation_id: id, title: text });
export type LfgLobby = v.InferOutput<typeof lfgLobby>;

export const lfgJoinAnswer = v.object({ conversation_id: id });

export const lfgMember = v.object({ user_id: id, display_name: nameText, avatar_url: textOrNull });
export type LfgMember = v.InferOutput<typeof lfgMember>;

/** One team ad of `listLfgPosts`. */
export const lfgPost = v.object({
  id,
  game_name: text,
  mode_label: text,
  rank_requirement: text,
  description: text,
  slots_total: count,
  slots_filled: count,
  mic_required: flag,
  creator_id: text,
  creator_username: text,
  members: listOf('team member', lfgMember),
  joined_by_me: flag,
});
export type LfgPost = v.InferOutput<typeof lfgPost>;

// ---- market and quests ----

export type MarketCategory = 'avatar_frame' | 'badge' | 'nameplate' | 'chat_bubble' | 'server_boost';

export type MarketRarity = 'epic' | 'legendary' | 'mythic' | 'vault_mythic';

// A frame's or a name plate's variant becomes a class of its preview: one that is no variant name
// (it would add classes of its own) reads as none. A badge's variant is its text and stays.
const STYLED_CATEGORIES: ReadonlySet<string> = new Set<MarketCategory>(['avatar_frame', 'nameplate', 'chat_bubble']);

export const marketItem = v.pipe(
  v.object({
    id,
    category: openChoice<MarketCategory>(),
    title: text,
    description: text,
    icon_emoji: text,
    /** A frame variant, a name-plate class without its "t-" prefix, or a badge's own text. */
    css_variant: text,
    rarity: openChoice<MarketRarity>(),
    /** Whole crystals; the discounted price while the item is in the weekly rotation. */
    price_kurus: count,
    original_price_kurus: optionalCount,
    is_weekly_featured: flag,
    owned: flag,
    equipped: flag,
    /** Only in the administration summary: 1 means on sale. */
    is_active: maybe(v.number()),
  }),
  v.transform((item) => (STYLED_CATEGORIES.has(item.category) && !STYLE_VARIANT.test(item.css_variant) ? { ...item, css_variant: '' } : item)),
);
export type MarketItem = v.InferOutput<typeof marketItem>;

/** The limited vault offer: a stock shared by every user for the current opening. */
export const mythicVault = v.object({
  featured_item: v.fallback(v.optional(v.nullable(marketItem)), null),
  stock_remaining: count,
  stock_total: count,
  min_level_required: count,
  is_open: flag,
  closes_in_seconds: count,
  opens_in_seconds: count,
});
export type MythicVault = v.InferOutput<typeof mythicVault>;

export const marketCatalog = v.object({
  items: listOf('market item', marketItem),
  my_cosmetics: cosmeticsRecord,
  wallet_balance_kurus: optionalCount,
  mythic_vault: maybe(v.nullable(mythicVault)),
  weekly_reset_seconds: optionalCount,
});
export type MarketCatalog = v.InferOutput<typeof marketCatalog>;

export const marketOrder = v.object({
  id,
  order_no: text,
  item_title: text,
  is_gift: flag,
  recipient_username: optionalText,
  created_at: text,
  amount_kurus: count,
});
export type MarketOrder = v.InferOutput<typeof marketOrder>;

export const questEntry = v.object({
  id,
  icon: text,
  title: text,
  description: text,
  progress: count,
  target: count,
  reward_crystals: count,
  /** Read for weekly entries only. */
  claimable: maybe(v.boolean()),
});
export type QuestEntry = v.InferOutput<typeof questEntry>;

const questList = (shape: string) => maybe(v.nullable(listOf(shape, questEntry)));

export const gamificationRecord = v.object({
  level: count,
  prestige_title: optionalText,
  xp: count,
  next_level_xp: count,
  streak_days: count,
  crystals: count,
  claimed_today: flag,
  daily_quests: questList('daily quest'),
  weekly_quests: questList('weekly quest'),
  /** The tiered chains, shown in the weekly tab only when the record has no weekly list. */
  progressive_quests: questList('progressive quest'),
  achievements: texts,
  referral_code: text,
  aim_best_score: optionalCount,
});
export type GamificationRecord = v.InferOutput<typeof gamificationRecord>;

// ---- moderation and administration ----

export const auditChainVerdict = v.object({
  intact: flag,
  checked_entries: count,
  broken_at_id: v.fallback(v.nullable(v.union([v.string(), v.number()])), null),
});
export type AuditChainVerdict = v.InferOutput<typeof auditChainVerdict>;

export const broadcastAnswer = v.object({ reached_users: count });
export type BroadcastAnswer = v.InferOutput<typeof broadcastAnswer>;

export const adminOverview = v.object({
  total_users: count,
  verified_users: count,
  online_users: count,
  active_voice_users: count,
  total_servers: count,
  total_channels: count,
  total_messages: count,
  open_reports: count,
  suspended_users: count,
  banned_users: count,
  smtp_configured: flag,
  db_engine: text,
});
export type AdminOverview = v.InferOutput<typeof adminOverview>;

export const marketSummary = v.object({ paid_orders_count: count, items: listOf('market item', marketItem) });
export type MarketSummary = v.InferOutput<typeof marketSummary>;

export const adminServerRow = v.object({
  id,
  name: nameText,
  owner_username: text,
  member_count: count,
  channel_count: count,
  roles: listOf('server role', v.object({ id, name: nameText })),
});
export type AdminServerRow = v.InferOutput<typeof adminServerRow>;

export const adminServerMember = v.object({ user_id: id, username: text, display_name: nameText, role_ids: texts });
export type AdminServerMember = v.InferOutput<typeof adminServerMember>;

export const banAppealRecord = v.object({
  id,
  /** "server" for a banned server's appeal; anything else is a user account's. */
  appeal_kind: text,
  applicant_username: text,
  applicant_email: text,
  /** "pending", "approved", anything else reads as rejected. */
  status: text,
  ban_reason: text,
  offending_messages: maybe(v.nullable(listOf('offending message', v.object({ category: text, message: text })))),
  appeal_message: text,
});
export type BanAppealRecord = v.InferOutput<typeof banAppealRecord>;

export const moderationReport = v.object({
  id,
  target_type: text,
  reason_code: text,
  /** On the moderator route the loader puts the reporter's id here. */
  reporter_username: optionalText,
  description: optionalText,
  /** Never present on the moderator route. */
  reported_content_preview: optionalText,
});
export type ModerationReport = v.InferOutput<typeof moderationReport>;

/** A report as the moderator route answers it: the reporter by id only. */
export const moderatorReportRow = v.object({
  id,
  target_type: text,
  reason_code: text,
  description: optionalText,
  reporter_id: text,
});
export type ModeratorReportRow = v.InferOutput<typeof moderatorReportRow>;

export const auditLogEntry = v.object({
  id: v.union([id, v.number()]),
  event_type: text,
  metadata: text,
  entry_hash: text,
});
export type AuditLogEntry = v.InferOutput<typeof auditLogEntry>;

/** One ticket of the administration's list, with its author. */
export const adminTicketThread = v.object({
  ticket: v.object({ id, subject: text, status: text, category: text, username: text }),
  messages: listOf('support ticket message', supportTicketMessage),
});
export type AdminTicketThread = v.InferOutput<typeof adminTicketThread>;
