// @ts-check
import { createHash } from 'node:crypto';

// The records the client decodes, in the client's own types: what is built here must satisfy them.
/** @template T @typedef {import('../../src/api/records').OnTheWire<T>} OnTheWire */
/** @typedef {import('../../src/api/records').UserRecord} UserRecord */
/** @typedef {import('../../src/api/records').CosmeticsRecord} CosmeticsRecord */
/** @typedef {import('../../src/api/records').ConversationMember} ConversationMember */
/** @typedef {import('../../src/api/records').ConversationSummary} ConversationSummary */
/** @typedef {import('../../src/api/records').MessageRecord} MessageRecord */
/** @typedef {import('../../src/api/records').AttachmentRecord} AttachmentRecord */
/** @typedef {import('../../src/api/records').ServerDetail} ServerDetail */
/** @typedef {import('../../src/api/records').VoiceParticipant} VoiceParticipant */

/**
 * The fake service's whole world, in memory. Records are kept in the service's own shape where that is
 * simple; the view functions below build what the wire carries for one viewer (unread counts, "by me"
 * flags and similar depend on who asks).
 */

/**
 * @typedef {object} User
 * @property {string} id
 * @property {string} username
 * @property {string} display_name
 * @property {string} email
 * @property {boolean} email_verified
 * @property {string | null} avatar_url
 * @property {string | null} banner_url
 * @property {string} bio
 * @property {string} phone
 * @property {'user' | 'moderator' | 'admin'} system_role
 * @property {'active' | 'suspended' | 'banned'} account_status
 * @property {string} ban_reason
 * @property {string} password_hash
 * @property {string} created_at
 * @property {string} presence
 * @property {{ enabled: boolean, method: 'totp' | 'sms' | 'none', secret: string, pending_secret: string, sms_phone: string }} twofa
 * @property {Record<string, boolean>} privacy
 * @property {unknown} e2ee_keys
 * @property {{ provider: string, handle: string, rank_label: string }[]} linked_accounts
 * @property {{ avatar_frame_css: string | null, nameplate_css: string | null, chat_bubble_css: string | null, badge_label: string | null, custom_status_emoji: string, custom_status_text: string, game_activity: string }} cosmetics
 * @property {number} wallet_kurus
 * @property {{ level: number, xp: number, streak_days: number, claimed_today: boolean, aim_best_score: number, claimed_quests: Set<string>, chest_claims: number }} progress
 * @property {Map<string, string>} notes
 */

/**
 * @typedef {object} Message
 * @property {string} id
 * @property {string} conversation_id
 * @property {string | null} sender_id
 * @property {string} content
 * @property {string} message_type
 * @property {string[]} attachment_ids
 * @property {string | null} reply_to_message_id
 * @property {string} created_at
 * @property {boolean} is_edited
 * @property {Map<string, Set<string>>} reactions emoji → users, in the order first used
 * @property {Set<string>} delivered_to
 * @property {Set<string>} read_by
 */

/**
 * @typedef {object} Conversation
 * @property {string} id
 * @property {'dm' | 'group_dm' | 'saved' | 'channel' | 'lobby'} kind
 * @property {string | null} title
 * @property {string[]} member_ids
 * @property {string} owner_id
 * @property {string} created_at
 * @property {string[]} message_ids oldest first
 * @property {{ message_id: string, pinned_at: string }[]} pins
 * @property {Map<string, unknown>} prefs per user
 * @property {string | null} server_id set for the conversation of a text channel
 */

export function createState() {
  return {
    counter: 0,
    /** @type {Map<string, User>} */ users: new Map(),
    /** @type {Map<string, { id: string, user_id: string, device_name: string, platform: string, created_at: string, refresh_token: string, revoked: boolean }>} */
    sessions: new Map(),
    /** @type {Map<string, { session_id: string, user_id: string, expires_at: number }>} */
    accessTokens: new Map(),
    /** Every refresh token ever issued; only the session's current one is accepted. @type {Map<string, string>} */
    refreshTokens: new Map(),
    /** @type {Map<string, { id: string, requester_id: string, addressee_id: string, status: 'pending' | 'accepted', created_at: string }>} */
    friendships: new Map(),
    /** @type {Map<string, Set<string>>} blocker → blocked */
    blocks: new Map(),
    /** @type {Map<string, Conversation>} */ conversations: new Map(),
    /** @type {Map<string, Message>} */ messages: new Map(),
    /** @type {Map<string, { id: string, conversation_id: string, question: string, options: { label: string, voters: Set<string> }[], creator_id: string }>} */
    polls: new Map(),
    /** @type {Map<string, { id: string, user_id: string, conversation_id: string, content: string, send_at: string }>} */
    scheduled: new Map(),
    /** @type {Map<string, { id: string, user_id: string, message_id: string, conversation_id: string, note: string, remind_at: string }>} */
    reminders: new Map(),
    /** @type {Map<string, { id: string, owner_id: string, filename: string, mime: string, data: Buffer, duration_ms?: number, consumed_by: Set<string> }>} */
    media: new Map(),
    /** @type {Map<string, { id: string, owner_id: string, title: string, media_url: string }>} */
    stickers: new Map(),
    /** @type {Map<string, { id: string, user_id: string, text_content: string, bg_gradient: string, created_at: string }>} */
    stories: new Map(),
    /** @type {Map<string, any>} */ servers: new Map(),
    /** @type {Map<string, { id: string, server_id: string, name: string, kind: 'text' | 'voice', conversation_id: string | null }>} */
    channels: new Map(),
    /** channel → user → participant @type {Map<string, Map<string, any>>} */
    voice: new Map(),
    /** @type {Map<string, { code: string, server_id: string, expires_at: number }>} */
    invites: new Map(),
    /** @type {Map<string, any>} */ lfg: new Map(),
    /** @type {Map<string, any>} */ marketItems: new Map(),
    /** @type {Map<string, Set<string>>} user → owned item ids */ inventories: new Map(),
    /** @type {any[]} */ orders: [],
    /** @type {Map<string, any>} */ tickets: new Map(),
    /** @type {Map<string, any>} */ reports: new Map(),
    /** @type {Map<string, any>} */ appeals: new Map(),
    /** @type {{ id: string, event_type: string, metadata: string, entry_hash: string }[]} */ auditLog: [],
    /** Mail and SMS the service "sent": verification, reset and second-factor codes. @type {{ to: string, kind: string, code: string, at: string }[]} */
    outbox: [],
    /** Pending e-mail verification and password reset codes by address. @type {Map<string, string>} */
    verifyCodes: new Map(),
    /** @type {Map<string, string>} */ resetCodes: new Map(),
    /** @type {Map<string, string>} user → SMS code for two-factor set-up or sign-in */ smsCodes: new Map(),
    /** Answers already given per user and Idempotency-Key. @type {Map<string, { fingerprint: string, status: number, body: unknown }>} */
    idempotency: new Map(),
    officialHubId: /** @type {string | null} */ (null),
    /** The market's limited vault offer; none until seeded. @type {import('./marketVault.mjs').MythicVault | null} */
    mythicVault: null,
    /**
     * The service's update manifest; none by default, because a plain browser reports the running version
     * as 0.1.0 and any published version would hold every first boot in the update wait.
     * @type {{ latest_version: string, download_url: string, announcement: string } | null}
     */
    updateManifest: null,
    /** @type {{ latest_version: string, download_url: string, announcement: string, api_url?: string } | null} */
    staticManifest: null,
  };
}

/** @typedef {ReturnType<typeof createState>} State */

/**
 * Ids are short, ordered and unique within one state; tests may read them from answers.
 * @param {State} state
 * @param {string} prefix
 */
export function nextId(state, prefix) {
  state.counter += 1;
  return `${prefix}_${String(state.counter).padStart(4, '0')}`;
}

export const nowIso = () => new Date().toISOString();

/**
 * A copy of a record without the keys the wire must not carry.
 * @template {object} T
 * @param {T} record
 * @param {string[]} keys
 */
export function omit(record, keys) {
  return Object.fromEntries(Object.entries(record).filter(([key]) => !keys.includes(key)));
}

/** @param {State} state @param {string} identifier user name or e-mail, any letter case */
export function findUserByIdentifier(state, identifier) {
  const needle = String(identifier ?? '').trim().toLocaleLowerCase('tr');
  for (const user of state.users.values()) {
    if (user.username.toLocaleLowerCase('tr') === needle || user.email.toLocaleLowerCase('tr') === needle) return user;
  }
  return undefined;
}

/** @param {State} state @param {string} username */
export function findUserByUsername(state, username) {
  const needle = String(username ?? '').trim().replace(/^@/, '').toLocaleLowerCase('tr');
  for (const user of state.users.values()) {
    if (user.username.toLocaleLowerCase('tr') === needle) return user;
  }
  return undefined;
}

/** @param {User} user @returns {OnTheWire<UserRecord>} */
export function userRecord(user) {
  return {
    id: user.id,
    username: user.username,
    display_name: user.display_name,
    email: user.email,
    email_verified: user.email_verified,
    avatar_url: user.avatar_url,
    banner_url: user.banner_url,
    bio: user.bio,
    has_phone: user.phone !== '',
    system_role: user.system_role,
    account_status: user.account_status,
    created_at: user.created_at,
  };
}

/** @param {User} user @returns {OnTheWire<CosmeticsRecord>} */
export function cosmeticsRecord(user) {
  return { user_id: user.id, ...user.cosmetics };
}

/** @param {State} state @param {string} userId @returns {OnTheWire<ConversationMember>} */
export function userOrGhost(state, userId) {
  const user = state.users.get(userId);
  return {
    user_id: userId,
    username: user?.username ?? 'silinmis',
    display_name: user?.display_name ?? 'Silinmiş Kullanıcı',
    avatar_url: user?.avatar_url ?? null,
    // A test may seed a presence outside the known five to see it shown as offline; it goes out as seeded.
    presence: /** @type {import('../../src/api/records').PresenceStatus} */ (user?.presence ?? 'offline'),
  };
}

/**
 * @param {State} state
 * @param {Message} message
 * @param {string} viewerId reactions carry `reacted_by_me` for this user
 * @returns {OnTheWire<MessageRecord>}
 */
export function messageRecord(state, message, viewerId) {
  const sender = message.sender_id ? state.users.get(message.sender_id) : undefined;
  return {
    id: message.id,
    conversation_id: message.conversation_id,
    sender_id: message.sender_id,
    sender_username: sender?.username ?? '',
    sender_display_name: sender?.display_name ?? '',
    sender_avatar_url: sender?.avatar_url ?? null,
    content: message.content,
    message_type: message.message_type,
    attachments: message.attachment_ids.flatMap((id) => {
      const media = state.media.get(id);
      return media ? [attachmentRecord(media)] : [];
    }),
    reactions: [...message.reactions].map(([emoji_key, users]) => ({
      emoji_key,
      count: users.size,
      reacted_by_me: users.has(viewerId),
    })),
    reply_to_message_id: message.reply_to_message_id,
    created_at: message.created_at,
    is_edited: message.is_edited,
    delivered_count: message.delivered_to.size,
    read_count: message.read_by.size,
  };
}

/**
 * @param {{ id: string, filename: string, mime: string, data: Buffer, duration_ms?: number }} media
 * @returns {OnTheWire<AttachmentRecord>}
 */
export function attachmentRecord(media) {
  return {
    id: media.id,
    download_url: `/api/v1/media/${media.id}`,
    original_filename: media.filename,
    detected_mime: media.mime,
    size_bytes: media.data.length,
    ...(media.duration_ms !== undefined ? { duration_ms: media.duration_ms } : {}),
  };
}

/** @param {State} state @param {Conversation} conversation @param {string} viewerId */
export function unreadCount(state, conversation, viewerId) {
  let unread = 0;
  for (const id of conversation.message_ids) {
    const message = state.messages.get(id);
    if (message && message.sender_id !== viewerId && !message.read_by.has(viewerId)) unread += 1;
  }
  return unread;
}

/** @param {State} state @param {Conversation} conversation @param {string} viewerId @returns {OnTheWire<ConversationSummary>} */
export function conversationSummary(state, conversation, viewerId) {
  const lastId = conversation.message_ids[conversation.message_ids.length - 1];
  const last = lastId ? state.messages.get(lastId) : undefined;
  return {
    id: conversation.id,
    kind: conversation.kind,
    title: conversation.title,
    members: conversation.member_ids.map((id) => userOrGhost(state, id)),
    unread_count: unreadCount(state, conversation, viewerId),
    last_message_preview: last ? messagePreview(last) : '',
  };
}

/** @param {Message} message */
export function messagePreview(message) {
  if (message.message_type === 'voice_note') return '🎤 Sesli mesaj';
  return message.content.slice(0, 80);
}

/** @param {State} state @param {string} channelId @returns {OnTheWire<VoiceParticipant>[]} */
export function voiceParticipants(state, channelId) {
  return [...(state.voice.get(channelId)?.values() ?? [])];
}

/** @param {State} state @param {any} server @returns {OnTheWire<ServerDetail>} */
export function serverDetail(state, server) {
  return {
    id: server.id,
    name: server.name,
    description: server.description,
    channels: server.channel_ids.map((/** @type {string} */ id) => {
      const channel = /** @type {any} */ (state.channels.get(id));
      return {
        id: channel.id,
        name: channel.name,
        kind: channel.kind,
        conversation_id: channel.conversation_id,
        ...(channel.kind === 'voice' ? { voice_participants: voiceParticipants(state, channel.id) } : {}),
      };
    }),
    members: server.member_ids.map((/** @type {string} */ id) => ({
      ...userOrGhost(state, id),
      ...(server.nicknames[id] ? { nickname: server.nicknames[id] } : {}),
    })),
    roles: server.roles.map((/** @type {any} */ role) => ({ id: role.id, name: role.name, color_rgb: role.color_rgb })),
  };
}

/**
 * Everyone who should hear about a user's presence or cosmetics: the user, accepted friends, and the
 * members of every conversation and server the user shares.
 * @param {State} state
 * @param {string} userId
 */
export function usersWhoSee(state, userId) {
  const seen = new Set([userId]);
  for (const friendship of state.friendships.values()) {
    if (friendship.status !== 'accepted') continue;
    if (friendship.requester_id === userId) seen.add(friendship.addressee_id);
    if (friendship.addressee_id === userId) seen.add(friendship.requester_id);
  }
  for (const conversation of state.conversations.values()) {
    if (conversation.member_ids.includes(userId)) conversation.member_ids.forEach((id) => seen.add(id));
  }
  for (const server of state.servers.values()) {
    if (server.member_ids.includes(userId)) server.member_ids.forEach((/** @type {string} */ id) => seen.add(id));
  }
  return [...seen];
}

/** @param {State} state @param {string} a @param {string} b */
export function friendshipBetween(state, a, b) {
  for (const friendship of state.friendships.values()) {
    if (
      (friendship.requester_id === a && friendship.addressee_id === b) ||
      (friendship.requester_id === b && friendship.addressee_id === a)
    ) {
      return friendship;
    }
  }
  return undefined;
}

/** @param {State} state @param {string} blocker @param {string} blocked */
export function isBlocked(state, blocker, blocked) {
  return state.blocks.get(blocker)?.has(blocked) ?? false;
}

/**
 * Appends an audit entry whose hash chains to the previous one, so the audit verification routes have
 * something real to check.
 * @param {State} state
 * @param {string} eventType
 * @param {Record<string, unknown>} metadata
 */
export function audit(state, eventType, metadata) {
  const previous = state.auditLog[state.auditLog.length - 1]?.entry_hash ?? '';
  const text = JSON.stringify(metadata);
  state.auditLog.push({ id: nextId(state, 'aud'), event_type: eventType, metadata: text, entry_hash: chainHash(previous, eventType, text) });
}

/** @param {string} previous @param {string} eventType @param {string} metadata */
export function chainHash(previous, eventType, metadata) {
  return createHash('sha256').update(`${previous}|${eventType}|${metadata}`).digest('hex');
}

/**
 * Who belongs to a conversation: its members, or for a text channel's conversation the server's members.
 * @param {State} state
 * @param {Conversation} conversation
 * @returns {string[]}
 */
export function membersOf(state, conversation) {
  if (conversation.server_id) return state.servers.get(conversation.server_id)?.member_ids ?? [];
  return conversation.member_ids;
}
