// @ts-check
import { randomBytes } from 'node:crypto';
import { ServiceError, badRequest, forbidden, notFound } from '../errors.mjs';
import { Reply } from '../router.mjs';
import { addChannel, addRole, addServer } from '../seed.mjs';
import { nextId, serverDetail } from '../state.mjs';
import {
  optionalText,
  requireInteger,
  requireServer,
  requireServerMember,
  requireServerOwner,
  requireText,
} from './helpers.mjs';

/** Channels each server template starts with. */
const TEMPLATES = {
  gaming: [['genel', 'text'], ['klipler', 'text'], ['Oyun Sesi', 'voice'], ['Turnuva', 'voice']],
  study: [['genel', 'text'], ['kaynaklar', 'text'], ['Etüt Odası', 'voice']],
  creator: [['duyurular', 'text'], ['paylaşımlar', 'text'], ['Yayın Odası', 'voice']],
  dev: [['genel', 'text'], ['kod-inceleme', 'text'], ['Eşli Programlama', 'voice']],
};

const SECURITY_FLAGS = ['is_public', 'automod_profanity', 'automod_spam', 'automod_links', 'automod_caps', 'raid_lockdown'];
const RSVP = new Set(['going', 'maybe', 'no']);

/** @param {unknown} name */
function serverName(name) {
  const text = typeof name === 'string' ? name.trim() : '';
  if (text.length < 2 || text.length > 100) throw badRequest('Sunucu adı 2-100 karakter olmalı.');
  return text;
}

/** @param {any} ctx @param {any} server */
function join(ctx, server) {
  if (server.banned.has(ctx.user.id)) throw forbidden('Bu sunucudan yasaklandın.');
  if (!server.member_ids.includes(ctx.user.id)) server.member_ids.push(ctx.user.id);
}

/** @param {import('../router.mjs').Router} r */
export function registerServerRoutes(r) {
  r.get('/api/v1/servers', (ctx) =>
    [...ctx.state.servers.values()]
      .filter((s) => s.member_ids.includes(ctx.user.id))
      .map((s) => ({ id: s.id, name: s.name, member_count: s.member_ids.length })),
  );

  r.post('/api/v1/servers', (ctx) => {
    const server = addServer(ctx.state, {
      name: serverName(ctx.body?.name),
      owner: ctx.user.id,
      description: optionalText(ctx.body, 'description'),
    });
    return new Reply(201, { id: server.id, name: server.name });
  });

  r.post('/api/v1/servers/from-template', (ctx) => {
    const template = /** @type {keyof typeof TEMPLATES} */ (optionalText(ctx.body, 'template'));
    if (!Object.hasOwn(TEMPLATES, template)) throw badRequest('Bilinmeyen sunucu şablonu.');
    const server = addServer(ctx.state, {
      name: serverName(ctx.body?.name),
      owner: ctx.user.id,
      is_public: ctx.body?.is_public === true,
      channels: TEMPLATES[template].map(([name, kind]) => ({ name, kind: /** @type {'text' | 'voice'} */ (kind) })),
    });
    return new Reply(201, { id: server.id, name: server.name });
  });

  r.get('/api/v1/servers/:serverId', (ctx) => {
    const server = requireServerMember(ctx, ctx.params.serverId);
    if (server.suspended_notice !== null) {
      // Only the owner may appeal, so only the owner learns the id and the notice.
      if (server.owner_id === ctx.user.id) {
        throw new ServiceError(403, 'server_suspended', `SERVER_SUSPENDED_OWNER:${server.id}:${server.suspended_notice}`);
      }
      throw new ServiceError(403, 'server_suspended', 'Bu sunucu askıya alındı.');
    }
    return serverDetail(ctx.state, server);
  });

  r.post('/api/v1/servers/:serverId/channels', (ctx) => {
    const server = requireServerOwner(ctx, ctx.params.serverId);
    const name = requireText(ctx.body, 'name', 'Kanal adı gerekli.');
    if (name.length > 100) throw badRequest('Kanal adı en fazla 100 karakter olabilir.');
    const kind = ctx.body.kind;
    if (kind !== 'text' && kind !== 'voice') throw badRequest('Kanal türü "text" ya da "voice" olmalı.');
    const id = addChannel(ctx.state, server, name, kind);
    return new Reply(201, { id, name, kind });
  });

  r.post('/api/v1/servers/:serverId/roles', (ctx) => {
    const server = requireServerOwner(ctx, ctx.params.serverId);
    const name = requireText(ctx.body, 'name', 'Rol adı gerekli.');
    const color = requireInteger(ctx.body.color_rgb, 'Rol rengi geçersiz.', { min: 0, max: 0xffffff });
    const permissions = requireInteger(ctx.body.permissions_bitmask ?? 0, 'Yetki maskesi geçersiz.', { min: 0 });
    const id = addRole(ctx.state, server, { name, color_rgb: color, permissions_bitmask: permissions });
    return new Reply(201, { id, name, color_rgb: color });
  });

  r.post('/api/v1/servers/:serverId/members/:userId/roles/:roleId', (ctx) => {
    const server = requireServerOwner(ctx, ctx.params.serverId);
    if (!server.member_ids.includes(ctx.params.userId)) throw notFound('Üye bulunamadı.');
    if (!server.roles.some((/** @type {any} */ role) => role.id === ctx.params.roleId)) throw notFound('Rol bulunamadı.');
    const roles = new Set(server.member_roles[ctx.params.userId] ?? []);
    server.member_roles[ctx.params.userId] = [...roles.add(ctx.params.roleId)];
  });

  r.post('/api/v1/servers/:serverId/invites', (ctx) => {
    const server = requireServerMember(ctx, ctx.params.serverId);
    const hours = requireInteger(ctx.body?.expires_in_hours ?? 168, 'Geçersiz davet süresi.', { min: 1, max: 24 * 30 });
    const code = randomBytes(6).toString('base64url');
    const expires = Date.now() + hours * 3_600_000;
    ctx.state.invites.set(code, { code, server_id: server.id, expires_at: expires });
    return new Reply(201, { code, expires_at: new Date(expires).toISOString() });
  });

  r.post('/api/v1/invites/:code/join', (ctx) => {
    const invite = ctx.state.invites.get(ctx.params.code);
    const server = invite ? ctx.state.servers.get(invite.server_id) : undefined;
    if (!invite || !server || invite.expires_at <= Date.now()) throw notFound('Davet kodu geçersiz veya süresi dolmuş.');
    join(ctx, server);
    return { id: server.id, name: server.name };
  });

  r.post('/api/v1/platform/join-official-hub', (ctx) => {
    const hub = ctx.state.officialHubId ? ctx.state.servers.get(ctx.state.officialHubId) : undefined;
    if (!hub) throw notFound('Topluluk sunucusu bulunamadı.');
    join(ctx, hub);
    return { server_id: hub.id };
  });

  r.get('/api/v1/discovery/servers', (ctx) => {
    const q = (ctx.query.get('q') ?? '').trim().toLocaleLowerCase('tr');
    return [...ctx.state.servers.values()]
      .filter((s) => s.is_public && s.suspended_notice === null)
      .filter((s) => q === '' || s.name.toLocaleLowerCase('tr').includes(q) || s.description.toLocaleLowerCase('tr').includes(q))
      .map((s) => ({ id: s.id, name: s.name, description: s.description, member_count: s.member_ids.length }));
  });

  r.post('/api/v1/discovery/servers/:serverId/join', (ctx) => {
    const server = ctx.state.servers.get(ctx.params.serverId);
    if (!server || !server.is_public) throw notFound('Sunucu bulunamadı.');
    join(ctx, server);
  });

  r.get('/api/v1/servers/:serverId/security-settings', (ctx) => {
    const server = requireServerMember(ctx, ctx.params.serverId);
    let total = 0;
    for (const id of server.channel_ids) {
      const conversationId = ctx.state.channels.get(id)?.conversation_id;
      total += conversationId ? ctx.state.conversations.get(conversationId)?.message_ids.length ?? 0 : 0;
    }
    return {
      ...(server.security ? { settings: server.security } : {}),
      analytics: { total_messages: total },
      events: server.events,
    };
  });

  r.put('/api/v1/servers/:serverId/security-settings', (ctx) => {
    const server = requireServerOwner(ctx, ctx.params.serverId);
    const body = ctx.body ?? {};
    for (const flag of SECURITY_FLAGS) {
      if (body[flag] !== 0 && body[flag] !== 1) throw badRequest(`${flag} 1 ya da 0 olmalı.`);
    }
    const slug = body.vanity_slug;
    if (slug !== null && slug !== undefined && (typeof slug !== 'string' || !/^[a-z0-9-]{0,32}$/i.test(slug))) {
      throw badRequest('Kısa ad yalnızca harf, rakam ve "-" içerebilir.');
    }
    server.security = {
      is_public: body.is_public,
      category: optionalText(body, 'category'),
      tags: optionalText(body, 'tags'),
      vanity_slug: slug ?? null,
      welcome_message: optionalText(body, 'welcome_message'),
      rules_text: optionalText(body, 'rules_text'),
      automod_profanity: body.automod_profanity,
      automod_spam: body.automod_spam,
      automod_links: body.automod_links,
      automod_caps: body.automod_caps,
      raid_lockdown: body.raid_lockdown,
      verification_gate_minutes: typeof body.verification_gate_minutes === 'number' ? body.verification_gate_minutes : 0,
      boost_level: typeof body.boost_level === 'number' ? body.boost_level : 0,
    };
    server.is_public = body.is_public === 1;
    return server.security;
  });

  r.post('/api/v1/servers/:serverId/events', (ctx) => {
    const server = requireServerMember(ctx, ctx.params.serverId);
    const event = {
      id: nextId(ctx.state, 'evt'),
      title: requireText(ctx.body, 'title', 'Etkinlik başlığı gerekli.'),
      game_name: optionalText(ctx.body, 'game_name').trim(),
      starts_at: requireText(ctx.body, 'starts_at', 'Etkinlik zamanı gerekli.'),
      rsvp: /** @type {Record<string, string>} */ ({}),
    };
    server.events.push(event);
    return new Reply(201, event);
  });

  r.post('/api/v1/events/:eventId/rsvp', (ctx) => {
    const status = optionalText(ctx.body, 'status');
    if (!RSVP.has(status)) throw badRequest('Katılım durumu "going", "maybe" ya da "no" olmalı.');
    for (const server of ctx.state.servers.values()) {
      const event = server.events.find((/** @type {any} */ e) => e.id === ctx.params.eventId);
      if (!event) continue;
      if (!server.member_ids.includes(ctx.user.id)) throw forbidden('Bu sunucunun üyesi değilsin.');
      event.rsvp[ctx.user.id] = status;
      return;
    }
    throw notFound('Etkinlik bulunamadı.');
  });

  r.post('/api/v1/servers/:serverId/ban-appeal', (ctx) => {
    const server = requireServer(ctx, ctx.params.serverId);
    if (server.owner_id !== ctx.user.id) throw forbidden('Yalnızca sunucu sahibi itiraz edebilir.');
    if (server.suspended_notice === null) throw badRequest('Bu sunucu askıda değil.');
    const text = requireText(ctx.body, 'appeal_message', 'İtiraz metni gerekli.');
    const id = nextId(ctx.state, 'apl');
    ctx.state.appeals.set(id, {
      id,
      appeal_kind: 'server',
      user_id: ctx.user.id,
      server_id: server.id,
      applicant_username: ctx.user.username,
      applicant_email: ctx.user.email,
      status: 'pending',
      ban_reason: server.suspended_notice,
      offending_messages: [],
      appeal_message: text,
      created_at: new Date().toISOString(),
    });
    return { message: 'Sunucu itirazın yönetici ekibine iletildi.' };
  });
}
