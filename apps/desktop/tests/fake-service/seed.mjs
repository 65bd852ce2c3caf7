// @ts-check
import { hashPassword } from './passwords.mjs';
import { seedPeople } from './seedPeople.mjs';
import { seedShell } from './seedShell.mjs';
import { newTotpSecret } from './totp.mjs';
import { findUserByUsername, nextId, nowIso } from './state.mjs';
import { seedMarketOffers } from './marketVault.mjs';

/** @typedef {import('./state.mjs').State} State */

/**
 * Password of every demo account. A development fixture only; `TOMIZA_FAKE_DEMO_PASSWORD` changes it.
 */
export const DEMO_PASSWORD = process.env.TOMIZA_FAKE_DEMO_PASSWORD || 'Tomiza.2024';

/** The account that scripts/run prints for a newcomer. */
export const DEMO_USERNAME = 'demo';

const minutesAgo = (/** @type {number} */ minutes) => new Date(Date.now() - minutes * 60_000).toISOString();

/**
 * @typedef {object} UserSpec
 * @property {string} username
 * @property {string} [password]
 * @property {string} [display_name]
 * @property {string} [email]
 * @property {boolean} [email_verified]
 * @property {'user' | 'moderator' | 'admin'} [system_role]
 * @property {'active' | 'suspended' | 'banned'} [account_status]
 * @property {string} [ban_reason]
 * @property {string} [phone]
 * @property {'totp' | 'sms'} [twofa]
 * @property {string} [presence]
 * @property {number} [wallet_kurus]
 * @property {string} [id]
 */

/** @param {State} state @param {UserSpec} spec */
export function addUser(state, spec) {
  const id = spec.id ?? nextId(state, 'usr');
  const username = spec.username;
  state.users.set(id, {
    id,
    username,
    display_name: spec.display_name ?? username,
    email: spec.email ?? `${username}@tomiza.test`,
    email_verified: spec.email_verified ?? true,
    avatar_url: null,
    banner_url: null,
    bio: '',
    phone: spec.phone ?? '',
    system_role: spec.system_role ?? 'user',
    account_status: spec.account_status ?? 'active',
    ban_reason: spec.ban_reason ?? '',
    password_hash: hashPassword(spec.password ?? DEMO_PASSWORD),
    created_at: minutesAgo(60 * 24 * 90),
    presence: spec.presence ?? 'offline',
    twofa: {
      enabled: spec.twofa !== undefined,
      method: spec.twofa ?? 'none',
      secret: spec.twofa === 'totp' ? newTotpSecret() : '',
      pending_secret: '',
      sms_phone: spec.twofa === 'sms' ? spec.phone ?? '+905550000000' : '',
    },
    privacy: {
      direct_p2p_trusted_only: false,
      show_read_receipts: true,
      show_typing_indicator: true,
      allow_dms_from_non_friends: false,
    },
    e2ee_keys: null,
    linked_accounts: [],
    cosmetics: {
      avatar_frame_css: null,
      nameplate_css: null,
      chat_bubble_css: null,
      badge_label: null,
      custom_status_emoji: '',
      custom_status_text: '',
      game_activity: '',
    },
    wallet_kurus: spec.wallet_kurus ?? 2500,
    progress: { level: 3, xp: 120, streak_days: 2, claimed_today: false, aim_best_score: 0, claimed_quests: new Set(), chest_claims: 0 },
    notes: new Map(),
  });
  state.inventories.set(id, new Set());
  return /** @type {import('./state.mjs').User} */ (state.users.get(id));
}

/**
 * Accepts a user id or a user name.
 * @param {State} state
 * @param {string} ref
 */
export function resolveUser(state, ref) {
  const user = state.users.get(ref) ?? findUserByUsername(state, ref);
  if (!user) throw new Error(`unknown user ${ref}`);
  return user;
}

/** @param {State} state @param {string} from @param {string} to @param {'pending' | 'accepted'} status */
export function addFriendship(state, from, to, status) {
  const id = nextId(state, 'frd');
  state.friendships.set(id, {
    id,
    requester_id: resolveUser(state, from).id,
    addressee_id: resolveUser(state, to).id,
    status,
    created_at: nowIso(),
  });
  return id;
}

/**
 * @param {State} state
 * @param {{ kind: import('./state.mjs').Conversation['kind'], title?: string | null, members: string[], id?: string, server_id?: string | null }} spec
 */
export function addConversation(state, spec) {
  const id = spec.id ?? nextId(state, 'cnv');
  const memberIds = spec.members.map((m) => resolveUser(state, m).id);
  state.conversations.set(id, {
    id,
    kind: spec.kind,
    title: spec.title ?? null,
    member_ids: memberIds,
    owner_id: memberIds[0] ?? '',
    created_at: nowIso(),
    message_ids: [],
    pins: [],
    prefs: new Map(),
    server_id: spec.server_id ?? null,
  });
  return /** @type {import('./state.mjs').Conversation} */ (state.conversations.get(id));
}

/**
 * @param {State} state
 * @param {{ conversation_id: string, sender: string | null, content: string, message_type?: string, attachment_ids?: string[], reply_to_message_id?: string | null, created_at?: string, reactions?: Record<string, string[]>, read_by?: string[] }} spec
 */
export function addMessage(state, spec) {
  const conversation = state.conversations.get(spec.conversation_id);
  if (!conversation) throw new Error(`unknown conversation ${spec.conversation_id}`);
  const id = nextId(state, 'msg');
  const reactions = new Map();
  for (const [emoji, users] of Object.entries(spec.reactions ?? {})) {
    reactions.set(emoji, new Set(users.map((u) => resolveUser(state, u).id)));
  }
  /** @type {import('./state.mjs').Message} */
  const message = {
    id,
    conversation_id: conversation.id,
    sender_id: spec.sender === null ? null : resolveUser(state, spec.sender).id,
    content: spec.content,
    message_type: spec.message_type ?? 'text',
    attachment_ids: spec.attachment_ids ?? [],
    reply_to_message_id: spec.reply_to_message_id ?? null,
    created_at: spec.created_at ?? nowIso(),
    is_edited: false,
    reactions,
    delivered_to: new Set(),
    read_by: new Set((spec.read_by ?? []).map((u) => resolveUser(state, u).id)),
  };
  state.messages.set(id, message);
  conversation.message_ids.push(id);
  return message;
}

/**
 * @param {State} state
 * @param {{ name: string, owner: string, members?: string[], description?: string, is_public?: boolean, channels?: { name: string, kind: 'text' | 'voice' }[], roles?: { name: string, color_rgb: number, permissions_bitmask?: number }[] }} spec
 */
export function addServer(state, spec) {
  const id = nextId(state, 'srv');
  const owner = resolveUser(state, spec.owner);
  const memberIds = [owner.id, ...(spec.members ?? []).map((m) => resolveUser(state, m).id).filter((m) => m !== owner.id)];
  const server = {
    id,
    name: spec.name,
    description: spec.description ?? '',
    owner_id: owner.id,
    is_public: spec.is_public ?? false,
    suspended_notice: /** @type {string | null} */ (null),
    member_ids: memberIds,
    /** @type {Record<string, string>} */ nicknames: {},
    /** @type {Record<string, string[]>} */ member_roles: {},
    /** @type {string[]} */ channel_ids: [],
    /** @type {{ id: string, name: string, color_rgb: number, permissions_bitmask: number }[]} */ roles: [],
    /** @type {any} */ security: null,
    /** @type {any[]} */ events: [],
    /** @type {Set<string>} */ banned: new Set(),
    created_at: nowIso(),
  };
  state.servers.set(id, server);
  for (const role of spec.roles ?? []) addRole(state, server, role);
  for (const channel of spec.channels ?? [{ name: 'genel', kind: 'text' }, { name: 'Genel Ses', kind: 'voice' }]) {
    addChannel(state, server, channel.name, channel.kind);
  }
  return server;
}

/** @param {State} state @param {any} server @param {string} name @param {'text' | 'voice'} kind */
export function addChannel(state, server, name, kind) {
  const id = nextId(state, 'chn');
  const conversation = kind === 'text' ? addConversation(state, { kind: 'channel', title: name, members: [], server_id: server.id }) : null;
  state.channels.set(id, { id, server_id: server.id, name, kind, conversation_id: conversation?.id ?? null });
  server.channel_ids.push(id);
  return id;
}

/** @param {State} state @param {any} server @param {{ name: string, color_rgb: number, permissions_bitmask?: number }} role */
export function addRole(state, server, role) {
  const id = nextId(state, 'rol');
  server.roles.push({ id, name: role.name, color_rgb: role.color_rgb, permissions_bitmask: role.permissions_bitmask ?? 0 });
  return id;
}

/** @param {State} state */
function seedMarket(state) {
  const items = [
    ['avatar_frame', 'Siber Neon Çerçeve', 'Avatarının etrafında parlayan neon halka', '💠', 'cyber-neon', 'epic', 1500],
    ['avatar_frame', 'Altın Taç', 'Efsanelere yakışır altın çerçeve', '👑', 'gold-crown', 'legendary', 4000],
    ['nameplate', 'Siber İsim Plakası', 'İsmin neon bir plakada', '🔷', 'nameplate-cyber', 'epic', 1200],
    ['badge', 'Kurucu Rozeti', 'İlk oyunculara özel rozet', '🏅', 'KURUCU', 'legendary', 2500],
    ['chat_bubble', 'Holo Balon', 'Mesajların hologram gibi', '💬', 'bubble-holo', 'mythic', 6000],
    ['server_boost', 'Sunucu Takviyesi', 'Sunucuna bir seviye takviye', '🚀', 'boost', 'epic', 3000],
  ];
  for (const [category, title, description, icon_emoji, css_variant, rarity, price] of items) {
    const id = nextId(state, 'itm');
    state.marketItems.set(id, {
      id,
      category,
      title,
      description,
      icon_emoji,
      css_variant,
      rarity,
      price_kurus: price,
      original_price_kurus: price,
      is_weekly_featured: false,
      is_active: 1,
    });
  }
}

/**
 * The demo world: users of every role and state, friendships in every state, DMs, a group, saved
 * messages, servers with text and voice channels, and some history.
 * @param {State} state
 */
export function seedDemo(state) {
  addUser(state, { username: DEMO_USERNAME, display_name: 'Demo Oyuncu', email: 'demo@tomiza.test', wallet_kurus: 10_000 });
  addUser(state, { username: 'ayse', display_name: 'Ayşe Kaya', email: 'ayse@tomiza.test', system_role: 'admin', presence: 'online' });
  addUser(state, { username: 'mert', display_name: 'Mert Demir', email: 'mert@tomiza.test', system_role: 'moderator', presence: 'in_game' });
  addUser(state, { username: 'zeynep', display_name: 'Zeynep Arslan', email: 'zeynep@tomiza.test', presence: 'idle' });
  addUser(state, { username: 'can', display_name: 'Can Öztürk', email: 'can@tomiza.test', presence: 'dnd' });
  addUser(state, { username: 'elif', display_name: 'Elif Şahin', email: 'elif@tomiza.test' });
  addUser(state, {
    username: 'burak',
    display_name: 'Burak Çelik',
    email: 'burak@tomiza.test',
    account_status: 'banned',
    ban_reason: 'Topluluk kurallarını tekrar tekrar ihlal etmek.',
  });
  addUser(state, { username: 'selin', display_name: 'Selin Aydın', email: 'selin@tomiza.test', email_verified: false });
  addUser(state, { username: 'kaan', display_name: 'Kaan Koç', email: 'kaan@tomiza.test', twofa: 'totp' });

  addFriendship(state, 'demo', 'ayse', 'accepted');
  addFriendship(state, 'zeynep', 'demo', 'accepted');
  addFriendship(state, 'demo', 'mert', 'accepted');
  addFriendship(state, 'can', 'demo', 'pending');
  addFriendship(state, 'demo', 'elif', 'pending');

  const dm = addConversation(state, { kind: 'dm', members: ['demo', 'zeynep'] });
  addMessage(state, { conversation_id: dm.id, sender: 'zeynep', content: "Akşam 21:00'de maç var mı?", created_at: minutesAgo(50), read_by: ['demo'] });
  addMessage(state, {
    conversation_id: dm.id,
    sender: 'demo',
    content: 'Hazırım! Ses kanalına geçiyorum.',
    created_at: minutesAgo(48),
    reactions: { '🔥': ['zeynep'] },
    read_by: ['zeynep'],
  });
  addMessage(state, { conversation_id: dm.id, sender: 'zeynep', content: 'Süper, ekran paylaşımı açarım 🎮', created_at: minutesAgo(5) });

  const dmAyse = addConversation(state, { kind: 'dm', members: ['demo', 'ayse'] });
  addMessage(state, { conversation_id: dmAyse.id, sender: 'ayse', content: 'Tomiza’ya hoş geldin! Bir sorun olursa yaz.', created_at: minutesAgo(600) });

  const group = addConversation(state, { kind: 'group_dm', title: 'Gece Ekibi', members: ['demo', 'zeynep', 'mert', 'ayse'] });
  addMessage(state, { conversation_id: group.id, sender: 'mert', content: 'Bu akşam rank atıyoruz, kim var?', created_at: minutesAgo(30) });
  addMessage(state, { conversation_id: group.id, sender: 'ayse', content: 'Ben varım 👍', created_at: minutesAgo(29), reactions: { '👍': ['mert', 'zeynep'] } });

  const saved = addConversation(state, { kind: 'saved', title: 'Kayıtlı Mesajlar', members: ['demo'] });
  addMessage(state, { conversation_id: saved.id, sender: 'demo', content: 'Turnuva kayıt linkini unutma.', created_at: minutesAgo(1440) });

  const hub = addServer(state, {
    name: 'Tomiza Topluluğu',
    owner: 'ayse',
    members: ['mert', 'zeynep', 'can'],
    is_public: true,
    description: 'Resmi Tomiza topluluk sunucusu',
    channels: [
      { name: 'duyurular', kind: 'text' },
      { name: 'sohbet', kind: 'text' },
      { name: 'Lobi', kind: 'voice' },
    ],
  });
  state.officialHubId = hub.id;

  const squad = addServer(state, {
    name: 'Valorant TR',
    owner: 'demo',
    members: ['zeynep', 'mert', 'ayse'],
    is_public: true,
    description: 'Rekabetçi maçlar ve takım arkadaşı',
    channels: [
      { name: 'genel', kind: 'text' },
      { name: 'klipler', kind: 'text' },
      { name: 'Genel Ses', kind: 'voice' },
      { name: 'Maç Odası', kind: 'voice' },
    ],
    roles: [
      { name: 'Yönetici', color_rgb: 0xe11d48 },
      { name: 'Moderatör', color_rgb: 0x6366f1 },
      { name: 'Üye', color_rgb: 0x10b981 },
    ],
  });
  squad.nicknames[resolveUser(state, 'mert').id] = 'MertTheSniper';
  const general = state.channels.get(squad.channel_ids[0]);
  if (general?.conversation_id) {
    addMessage(state, { conversation_id: general.conversation_id, sender: 'mert', content: 'Yeni sezon başladı! 🎉', created_at: minutesAgo(120) });
    addMessage(state, { conversation_id: general.conversation_id, sender: 'zeynep', content: 'Akşam turnuva var.', created_at: minutesAgo(90) });
  }
  const voiceChannel = squad.channel_ids[2];
  const mertId = resolveUser(state, 'mert').id;
  state.voice.set(
    voiceChannel,
    new Map([[mertId, { user_id: mertId, channel_id: voiceChannel, muted: false, deafened: false, streaming: true, stream_resolution: '1080p60' }]]),
  );

  seedMarket(state);
  seedPeople(state);
  seedMarketOffers(state);
  seedShell(state);
}
