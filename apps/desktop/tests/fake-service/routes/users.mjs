// @ts-check
import { ServiceError, badRequest, notFound } from '../errors.mjs';
import { checkPassword, hashPassword } from '../passwords.mjs';
import {
  cosmeticsRecord,
  friendshipBetween,
  nextId,
  nowIso,
  userRecord,
  usersWhoSee,
} from '../state.mjs';
import { checkNewPassword, optionalText, requireText } from './helpers.mjs';

const PRESENCE = new Set(['online', 'in_game', 'idle', 'dnd', 'offline']);
const PRIVACY_KEYS = ['direct_p2p_trusted_only', 'show_read_receipts', 'show_typing_indicator', 'allow_dms_from_non_friends'];
const DAY_MS = 24 * 60 * 60 * 1000;

/**
 * What a viewer's relation to another user reads as on a user card.
 * @param {import('../state.mjs').State} state
 * @param {string} viewerId
 * @param {string} otherId
 */
export function friendshipStatus(state, viewerId, otherId) {
  const friendship = friendshipBetween(state, viewerId, otherId);
  if (!friendship) return { friendship_status: 'none', friendship_id: null };
  if (friendship.status === 'accepted') return { friendship_status: 'accepted', friendship_id: friendship.id };
  return {
    friendship_status: friendship.addressee_id === viewerId ? 'pending_incoming' : 'pending_outgoing',
    friendship_id: friendship.id,
  };
}

/**
 * Removes a user and everything that hangs on them; their sessions end.
 * @param {any} ctx
 * @param {import('../state.mjs').User} user
 * @param {string} reason
 */
export function deleteUser(ctx, user, reason) {
  const { state } = ctx;
  for (const session of ctx.tokens.liveSessions(user.id)) {
    ctx.tokens.revokeSession(session.id);
    ctx.gateway.endSession(session.id, reason);
  }
  for (const [id, friendship] of state.friendships) {
    if (friendship.requester_id === user.id || friendship.addressee_id === user.id) state.friendships.delete(id);
  }
  for (const server of state.servers.values()) server.member_ids = server.member_ids.filter((/** @type {string} */ id) => id !== user.id);
  state.users.delete(user.id);
}

/** @param {import('../router.mjs').Router} r */
export function registerUserRoutes(r) {
  r.get('/api/v1/users/me', (ctx) => userRecord(ctx.user));

  r.patch('/api/v1/users/me', (ctx) => {
    const body = ctx.body ?? {};
    for (const key of ['avatar_url', 'banner_url']) {
      if (key in body) {
        if (body[key] !== null && typeof body[key] !== 'string') throw badRequest('Geçersiz görsel adresi.');
        ctx.user[key] = body[key];
      }
    }
    if ('display_name' in body) {
      const name = requireText(body, 'display_name', 'Görünen ad boş olamaz.');
      if (name.length > 40) throw badRequest('Görünen ad en fazla 40 karakter olabilir.');
      ctx.user.display_name = name;
    }
    if ('bio' in body) {
      const bio = optionalText(body, 'bio');
      if (bio.length > 300) throw badRequest('Hakkında metni en fazla 300 karakter olabilir.');
      ctx.user.bio = bio;
    }
    if ('phone' in body) ctx.user.phone = optionalText(body, 'phone').trim();
    // No "user.updated" here: that event tells a user that someone else changed their rights, and
    // the saving client already holds the answer.
    return userRecord(ctx.user);
  });

  r.post('/api/v1/users/me/change-password', (ctx) => {
    // A wrong current password is a 400, never a 401: a 401 would make the client refresh its session.
    if (!checkPassword(optionalText(ctx.body, 'current_password'), ctx.user.password_hash)) {
      throw new ServiceError(400, 'invalid_password', 'Mevcut şifre hatalı.');
    }
    ctx.user.password_hash = hashPassword(checkNewPassword(ctx.body.new_password));
  });

  r.delete('/api/v1/account', (ctx) => {
    if (!checkPassword(optionalText(ctx.body, 'password'), ctx.user.password_hash)) {
      throw new ServiceError(400, 'invalid_password', 'Şifre hatalı.');
    }
    if (optionalText(ctx.body, 'confirm_phrase') !== 'HESABIMI SIL') {
      throw new ServiceError(400, 'invalid_confirmation', 'Onay ifadesini "HESABIMI SIL" olarak yaz.');
    }
    deleteUser(ctx, ctx.user, 'account_deleted');
  });

  r.get('/api/v1/users/me/privacy', (ctx) => ({ ...ctx.user.privacy }));

  r.patch('/api/v1/users/me/privacy', (ctx) => {
    for (const key of PRIVACY_KEYS) {
      if (key in (ctx.body ?? {})) {
        if (typeof ctx.body[key] !== 'boolean') throw badRequest(`${key} true ya da false olmalı.`);
        ctx.user.privacy[key] = ctx.body[key];
      }
    }
    return { ...ctx.user.privacy };
  });

  r.put('/api/v1/users/me/e2ee-keys', (ctx) => {
    requireText(ctx.body, 'identity_public_key_b64', 'Kimlik anahtarı gerekli.');
    ctx.user.e2ee_keys = ctx.body;
  });

  r.get('/api/v1/users/me/linked-accounts', (ctx) => ctx.user.linked_accounts);

  r.put('/api/v1/users/me/linked-accounts', (ctx) => {
    const provider = requireText(ctx.body, 'provider', 'Platform gerekli.');
    const entry = { provider, handle: optionalText(ctx.body, 'handle').trim(), rank_label: optionalText(ctx.body, 'rank_label').trim() };
    ctx.user.linked_accounts = [...ctx.user.linked_accounts.filter((/** @type {any} */ a) => a.provider !== provider), entry];
    return entry;
  });

  r.patch('/api/v1/users/me/status', (ctx) => {
    const body = ctx.body ?? {};
    for (const key of ['custom_status_emoji', 'custom_status_text', 'game_activity']) {
      if (key in body) ctx.user.cosmetics[key] = optionalText(body, key).slice(0, 128);
    }
    if ('presence' in body) {
      if (!PRESENCE.has(body.presence)) throw badRequest('Geçersiz durum.');
      if (ctx.user.presence !== body.presence) {
        ctx.user.presence = body.presence;
        ctx.gateway.emit(usersWhoSee(ctx.state, ctx.user.id), { type: 'presence.update', user_id: ctx.user.id, status: body.presence });
      }
    }
    const cosmetics = cosmeticsRecord(ctx.user);
    ctx.gateway.emit(usersWhoSee(ctx.state, ctx.user.id), { type: 'user.cosmetics_updated', cosmetics });
    return cosmetics;
  });

  r.get('/api/v1/cosmetics/directory', (ctx) =>
    usersWhoSee(ctx.state, ctx.user.id).flatMap((id) => {
      const user = ctx.state.users.get(id);
      return user ? [cosmeticsRecord(user)] : [];
    }),
  );

  r.get('/api/v1/users/search', (ctx) => {
    const q = (ctx.query.get('q') ?? '').trim().replace(/^@/, '').toLocaleLowerCase('tr');
    return [...ctx.state.users.values()]
      .filter((u) => u.id !== ctx.user.id && u.account_status === 'active')
      .filter((u) => q === '' || u.username.toLocaleLowerCase('tr').includes(q) || u.display_name.toLocaleLowerCase('tr').includes(q))
      .slice(0, 25)
      .map((u) => ({
        id: u.id,
        username: u.username,
        display_name: u.display_name,
        avatar_url: u.avatar_url,
        presence: u.presence,
        ...friendshipStatus(ctx.state, ctx.user.id, u.id),
      }));
  });

  r.get('/api/v1/users/:userId/card', (ctx) => {
    const { state } = ctx;
    const other = state.users.get(ctx.params.userId);
    if (!other) throw notFound('Kullanıcı bulunamadı.');
    const sharedServers = [...state.servers.values()].filter(
      (s) => s.member_ids.includes(other.id) && s.member_ids.includes(ctx.user.id),
    );
    const sharedGroups = [...state.conversations.values()].filter(
      (c) => c.kind === 'group_dm' && c.member_ids.includes(other.id) && c.member_ids.includes(ctx.user.id),
    );
    const friendsOf = (/** @type {string} */ id) =>
      new Set(
        [...state.friendships.values()]
          .filter((f) => f.status === 'accepted' && (f.requester_id === id || f.addressee_id === id))
          .map((f) => (f.requester_id === id ? f.addressee_id : f.requester_id)),
      );
    const mine = friendsOf(ctx.user.id);
    const mutualFriends = [...friendsOf(other.id)].filter((id) => mine.has(id)).map((id) => state.users.get(id)?.display_name ?? '');
    return {
      id: other.id,
      username: other.username,
      display_name: other.display_name,
      avatar_url: other.avatar_url,
      banner_url: other.banner_url,
      bio: other.bio,
      presence: other.presence,
      cosmetics: cosmeticsRecord(other),
      is_new_account: Date.now() - Date.parse(other.created_at) < DAY_MS,
      ...friendshipStatus(state, ctx.user.id, other.id),
      secret_note: ctx.user.notes.get(other.id) ?? null,
      linked_accounts: other.linked_accounts,
      mutual_servers: sharedServers.map((s) => s.name),
      mutual_groups: sharedGroups.map((c) => c.title ?? 'Grup Sohbeti'),
      mutual_friends: mutualFriends,
    };
  });

  r.put('/api/v1/users/:userId/note', (ctx) => {
    if (!ctx.state.users.has(ctx.params.userId)) throw notFound('Kullanıcı bulunamadı.');
    const note = optionalText(ctx.body, 'secret_note');
    if (note.length > 500) throw badRequest('Not en fazla 500 karakter olabilir.');
    if (note === '') ctx.user.notes.delete(ctx.params.userId);
    else ctx.user.notes.set(ctx.params.userId, note);
  });

  r.get('/api/v1/blocks', (ctx) =>
    [...(ctx.state.blocks.get(ctx.user.id) ?? [])].flatMap((id) => {
      const user = ctx.state.users.get(id);
      return user ? [{ user_id: id, username: user.username, display_name: user.display_name }] : [];
    }),
  );

  r.post('/api/v1/blocks/:userId', (ctx) => {
    const target = ctx.params.userId;
    if (!ctx.state.users.has(target)) throw notFound('Kullanıcı bulunamadı.');
    if (target === ctx.user.id) throw badRequest('Kendini engelleyemezsin.');
    const set = ctx.state.blocks.get(ctx.user.id) ?? new Set();
    ctx.state.blocks.set(ctx.user.id, set.add(target));
    // A block ends any friendship or pending request between the two.
    const friendship = friendshipBetween(ctx.state, ctx.user.id, target);
    if (friendship) {
      ctx.state.friendships.delete(friendship.id);
      ctx.gateway.emit([ctx.user.id, target], {
        type: 'friend.updated',
        actor_id: ctx.user.id,
        actor_display_name: ctx.user.display_name,
        status: 'removed',
      });
    }
  });

  r.delete('/api/v1/blocks/:userId', (ctx) => {
    ctx.state.blocks.get(ctx.user.id)?.delete(ctx.params.userId);
  });

  r.get('/api/v1/stories', (ctx) => {
    const visible = new Set(usersWhoSee(ctx.state, ctx.user.id));
    return [...ctx.state.stories.values()]
      .filter((s) => visible.has(s.user_id) && Date.now() - Date.parse(s.created_at) < DAY_MS)
      .reverse()
      .map((s) => {
        const author = ctx.state.users.get(s.user_id);
        return { ...s, username: author?.username ?? '', display_name: author?.display_name ?? '', avatar_url: author?.avatar_url ?? null };
      });
  });

  r.post('/api/v1/stories', (ctx) => {
    const text = requireText(ctx.body, 'text_content', 'Hikaye metni boş olamaz.');
    if (text.length > 280) throw badRequest('Hikaye en fazla 280 karakter olabilir.');
    const id = nextId(ctx.state, 'sty');
    const story = { id, user_id: ctx.user.id, text_content: text, bg_gradient: optionalText(ctx.body, 'bg_gradient') || 'cyber', created_at: nowIso() };
    ctx.state.stories.set(id, story);
    return story;
  });
}
