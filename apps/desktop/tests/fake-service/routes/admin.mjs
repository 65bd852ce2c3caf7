// @ts-check
import { ServiceError, badRequest, notFound } from '../errors.mjs';
import { Reply } from '../router.mjs';
import { audit, chainHash, membersOf, nextId, omit, userRecord } from '../state.mjs';
import { deleteUser } from './users.mjs';
import { optionalText, requireInteger, requireText } from './helpers.mjs';

const ROLES = new Set(['user', 'moderator', 'admin']);
const STATUSES = new Set(['active', 'suspended', 'banned']);
const REPORT_ACTIONS = new Set(['delete_message', 'suspend', 'warn']);

/** @param {import('../state.mjs').State} state */
function verifyChain(state) {
  let previous = '';
  for (const entry of state.auditLog) {
    if (chainHash(previous, entry.event_type, entry.metadata) !== entry.entry_hash) {
      return { intact: false, checked_entries: state.auditLog.indexOf(entry) + 1, broken_at_id: entry.id };
    }
    previous = entry.entry_hash;
  }
  return { intact: true, checked_entries: state.auditLog.length, broken_at_id: null };
}

/** @param {any} ctx @param {string} userId @param {string} reason */
function endSessionsOf(ctx, userId, reason) {
  for (const session of ctx.tokens.liveSessions(userId)) {
    ctx.tokens.revokeSession(session.id);
    ctx.gateway.endSession(session.id, reason);
  }
}

/** @param {any} ctx */
function appeals(ctx) {
  return [...ctx.state.appeals.values()].reverse().map((appeal) => omit(appeal, ['user_id', 'server_id', 'created_at']));
}

/** @param {any} ctx */
function resolveAppeal(ctx) {
  const appeal = ctx.state.appeals.get(ctx.params.appealId);
  if (!appeal) throw notFound('İtiraz bulunamadı.');
  const decision = optionalText(ctx.body, 'decision');
  if (decision !== 'approve' && decision !== 'reject') throw badRequest('Karar "approve" ya da "reject" olmalı.');
  if (appeal.status !== 'pending') throw new ServiceError(409, 'already_resolved', 'Bu itiraz zaten sonuçlandı.');
  appeal.status = decision === 'approve' ? 'approved' : 'rejected';
  if (decision === 'approve') {
    if (appeal.appeal_kind === 'server') {
      const server = ctx.state.servers.get(appeal.server_id);
      if (server) server.suspended_notice = null;
    } else {
      const user = ctx.state.users.get(appeal.user_id);
      if (user) Object.assign(user, { account_status: 'active', ban_reason: '' });
    }
  }
  audit(ctx.state, 'ban_appeal_resolved', { appeal_id: appeal.id, decision, by: ctx.user.id });
  return { message: decision === 'approve' ? 'İtiraz onaylandı, yasak kaldırıldı.' : 'İtiraz reddedildi.' };
}

/** @param {any} ctx @param {'admin' | 'moderator'} view */
function openReports(ctx, view) {
  const status = ctx.query.get('status') ?? 'open';
  return [...ctx.state.reports.values()]
    .filter((report) => report.status === status)
    .reverse()
    .map((report) => ({
      id: report.id,
      target_type: report.target_type,
      target_id: report.target_id,
      reason_code: report.reason_code,
      description: report.description,
      status: report.status,
      created_at: report.created_at,
      ...(view === 'admin'
        ? { reporter_username: ctx.state.users.get(report.reporter_id)?.username ?? '', reported_content_preview: report.reported_content_preview }
        : { reporter_id: report.reporter_id }),
    }));
}

/** @param {any} ctx @param {string} serverId */
function adminServer(ctx, serverId) {
  const server = ctx.state.servers.get(serverId);
  if (!server) throw notFound('Sunucu bulunamadı.');
  return server;
}

/** @param {any} ctx */
function roleTarget(ctx) {
  const server = adminServer(ctx, ctx.params.serverId);
  if (!server.member_ids.includes(ctx.params.userId)) throw notFound('Üye bulunamadı.');
  if (!server.roles.some((/** @type {any} */ role) => role.id === ctx.params.roleId)) throw notFound('Rol bulunamadı.');
  return server;
}

/** Moderation (moderators and admins) and the administration panel (admins). @param {import('../router.mjs').Router} r */
export function registerAdminRoutes(r) {
  const mod = /** @type {const} */ ({ role: 'moderator' });
  const admin = /** @type {const} */ ({ role: 'admin' });

  r.get('/api/v1/admin/ban-appeals', appeals, mod);
  r.post('/api/v1/admin/ban-appeals/:appealId/resolve', resolveAppeal, mod);
  r.get('/api/v1/admin/moderation/reports', (ctx) => openReports(ctx, 'moderator'), mod);
  r.post('/api/v1/admin/moderation/actions', (ctx) => {
    if (!ctx.body || typeof ctx.body !== 'object') throw badRequest('İşlem bilgisi gerekli.');
    audit(ctx.state, 'moderation_action', { by: ctx.user.id, action: ctx.body });
    return { message: 'Moderasyon işlemi kaydedildi.' };
  }, mod);
  r.get('/api/v1/admin/audit-logs/verify', (ctx) => verifyChain(ctx.state), mod);

  r.get('/api/v1/admin-panel/overview', (ctx) => {
    const users = [...ctx.state.users.values()];
    let voiceUsers = 0;
    for (const participants of ctx.state.voice.values()) voiceUsers += participants.size;
    return {
      total_users: users.length,
      verified_users: users.filter((u) => u.email_verified).length,
      online_users: users.filter((u) => u.presence !== 'offline').length,
      active_voice_users: voiceUsers,
      total_servers: ctx.state.servers.size,
      total_channels: ctx.state.channels.size,
      total_messages: ctx.state.messages.size,
      open_reports: [...ctx.state.reports.values()].filter((x) => x.status === 'open').length,
      suspended_users: users.filter((u) => u.account_status === 'suspended').length,
      banned_users: users.filter((u) => u.account_status === 'banned').length,
      smtp_configured: false,
      db_engine: 'memory',
    };
  }, admin);

  r.get('/api/v1/admin-panel/users', (ctx) => {
    const q = (ctx.query.get('q') ?? '').trim().toLocaleLowerCase('tr');
    const role = ctx.query.get('role');
    const status = ctx.query.get('status');
    return [...ctx.state.users.values()]
      .filter((u) => !q || [u.username, u.display_name, u.email].some((text) => text.toLocaleLowerCase('tr').includes(q)))
      .filter((u) => !role || u.system_role === role)
      .filter((u) => !status || u.account_status === status)
      .map(userRecord);
  }, admin);

  r.patch('/api/v1/admin-panel/users/:userId', (ctx) => {
    const user = ctx.state.users.get(ctx.params.userId);
    if (!user) throw notFound('Kullanıcı bulunamadı.');
    const body = ctx.body ?? {};
    if ('system_role' in body) {
      if (!ROLES.has(body.system_role)) throw badRequest('Geçersiz rol.');
      if (user.id === ctx.user.id && body.system_role !== 'admin') throw badRequest('Kendi yönetici yetkini kaldıramazsın.');
      user.system_role = body.system_role;
    }
    if ('email_verified' in body) {
      if (body.email_verified !== true) throw badRequest('Yalnızca doğrulama onaylanabilir.');
      user.email_verified = true;
    }
    if ('account_status' in body) {
      if (!STATUSES.has(body.account_status)) throw badRequest('Geçersiz hesap durumu.');
      if (user.id === ctx.user.id) throw badRequest('Kendi hesabının durumunu değiştiremezsin.');
      user.account_status = body.account_status;
      user.ban_reason = body.account_status === 'banned' ? 'Yönetici kararıyla yasaklandı.' : '';
      if (body.account_status !== 'active') endSessionsOf(ctx, user.id, `account_${body.account_status}`);
    }
    audit(ctx.state, 'admin_user_updated', { user_id: user.id, changes: body, by: ctx.user.id });
    // The user's clients fetch their record again and tell them their rights changed.
    if ('system_role' in body || 'email_verified' in body) ctx.gateway.emit([user.id], { type: 'user.updated' });
  }, admin);

  r.post('/api/v1/admin-panel/users/:userId/revoke-sessions', (ctx) => {
    if (!ctx.state.users.has(ctx.params.userId)) throw notFound('Kullanıcı bulunamadı.');
    endSessionsOf(ctx, ctx.params.userId, 'sessions_revoked');
    audit(ctx.state, 'admin_sessions_revoked', { user_id: ctx.params.userId, by: ctx.user.id });
  }, admin);

  r.delete('/api/v1/admin-panel/users/:userId', (ctx) => {
    const user = ctx.state.users.get(ctx.params.userId);
    if (!user) throw notFound('Kullanıcı bulunamadı.');
    if (optionalText(ctx.body, 'confirm_username') !== user.username) throw badRequest('Onay için kullanıcı adını aynen yaz.');
    if (user.id === ctx.user.id) throw badRequest('Kendi hesabını buradan silemezsin.');
    deleteUser(ctx, user, 'account_deleted');
    audit(ctx.state, 'admin_user_deleted', { user_id: user.id, by: ctx.user.id });
  }, admin);

  r.post('/api/v1/admin-panel/users/:userId/wallet', (ctx) => {
    const user = ctx.state.users.get(ctx.params.userId);
    if (!user) throw notFound('Kullanıcı bulunamadı.');
    const delta = requireInteger(ctx.body?.delta_kurus, 'Tutar tam sayı olmalı.');
    const reason = requireText(ctx.body, 'reason', 'Açıklama gerekli.');
    if (user.wallet_kurus + delta < 0) throw badRequest('Bakiye sıfırın altına düşemez.');
    user.wallet_kurus += delta;
    ctx.gateway.emit([user.id], { type: 'wallet.updated', balance_kurus: user.wallet_kurus });
    audit(ctx.state, 'admin_wallet_adjusted', { user_id: user.id, delta_kurus: delta, reason, by: ctx.user.id });
    return { balance_kurus: user.wallet_kurus };
  }, admin);

  r.get('/api/v1/admin-panel/servers', (ctx) =>
    [...ctx.state.servers.values()].map((s) => ({
      id: s.id,
      name: s.name,
      owner_username: ctx.state.users.get(s.owner_id)?.username ?? '',
      member_count: s.member_ids.length,
      channel_count: s.channel_ids.length,
      roles: s.roles.map((/** @type {any} */ role) => ({ id: role.id, name: role.name })),
    })),
  admin);

  r.get('/api/v1/admin-panel/servers/:serverId/members', (ctx) => {
    const server = adminServer(ctx, ctx.params.serverId);
    return server.member_ids.map((/** @type {string} */ id) => {
      const user = ctx.state.users.get(id);
      return { user_id: id, username: user?.username ?? '', display_name: user?.display_name ?? '', role_ids: server.member_roles[id] ?? [] };
    });
  }, admin);

  r.post('/api/v1/admin-panel/servers/:serverId/members/:userId/roles/:roleId', (ctx) => {
    const server = roleTarget(ctx);
    server.member_roles[ctx.params.userId] = [...new Set([...(server.member_roles[ctx.params.userId] ?? []), ctx.params.roleId])];
  }, admin);

  r.delete('/api/v1/admin-panel/servers/:serverId/members/:userId/roles/:roleId', (ctx) => {
    const server = roleTarget(ctx);
    server.member_roles[ctx.params.userId] = (server.member_roles[ctx.params.userId] ?? []).filter((/** @type {string} */ id) => id !== ctx.params.roleId);
  }, admin);

  r.delete('/api/v1/admin-panel/servers/:serverId', (ctx) => {
    const server = adminServer(ctx, ctx.params.serverId);
    for (const channelId of server.channel_ids) {
      const channel = ctx.state.channels.get(channelId);
      if (channel?.conversation_id) ctx.state.conversations.delete(channel.conversation_id);
      ctx.state.channels.delete(channelId);
      ctx.state.voice.delete(channelId);
    }
    ctx.state.servers.delete(server.id);
    audit(ctx.state, 'admin_server_deleted', { server_id: server.id, by: ctx.user.id });
  }, admin);

  r.get('/api/v1/admin-panel/reports', (ctx) => openReports(ctx, 'admin'), admin);

  r.post('/api/v1/admin-panel/reports/:reportId/action', (ctx) => {
    const report = ctx.state.reports.get(ctx.params.reportId);
    if (!report) throw notFound('Şikayet bulunamadı.');
    const action = optionalText(ctx.body, 'action');
    if (!REPORT_ACTIONS.has(action)) throw badRequest('Geçersiz işlem.');
    if (action === 'delete_message' && report.target_type === 'message') {
      const message = ctx.state.messages.get(report.target_id);
      const conversation = message ? ctx.state.conversations.get(message.conversation_id) : undefined;
      if (message && conversation) {
        ctx.state.messages.delete(message.id);
        conversation.message_ids = conversation.message_ids.filter((/** @type {string} */ id) => id !== message.id);
        ctx.gateway.emit(membersOf(ctx.state, conversation), { type: 'message.deleted', conversation_id: conversation.id, message_id: message.id });
      }
    }
    const targetUserId = report.target_type === 'user' ? report.target_id : ctx.state.messages.get(report.target_id)?.sender_id;
    const target = targetUserId ? ctx.state.users.get(targetUserId) : undefined;
    if (action === 'suspend' && target) {
      target.account_status = 'suspended';
      endSessionsOf(ctx, target.id, 'account_suspended');
    }
    if (action === 'warn' && target) {
      ctx.gateway.emit([target.id], { type: 'system.announcement', title: 'Uyarı', message: 'Topluluk kurallarına uymadığın için uyarıldın.' });
    }
    report.status = 'resolved';
    audit(ctx.state, 'report_resolved', { report_id: report.id, action, reason: optionalText(ctx.body, 'reason'), by: ctx.user.id });
    // Moderators act on reports through this same route: the console sends one call for both roles.
  }, mod);

  r.get('/api/v1/admin-panel/audit-logs', (ctx) => {
    const limit = Math.min(Math.max(Number.parseInt(ctx.query.get('limit') ?? '150', 10) || 150, 1), 500);
    return ctx.state.auditLog.slice(-limit).reverse();
  }, admin);

  r.get('/api/v1/admin-panel/audit-logs/verify', (ctx) => verifyChain(ctx.state), admin);

  r.post('/api/v1/admin-panel/broadcast', (ctx) => {
    const title = requireText(ctx.body, 'title', 'Başlık gerekli.');
    const message = requireText(ctx.body, 'message', 'Mesaj gerekli.');
    const reached = new Set(ctx.gateway.clients().map((/** @type {any} */ c) => c.user_id)).size;
    ctx.gateway.broadcast({ type: 'system.announcement', title, message });
    audit(ctx.state, 'admin_broadcast', { title, by: ctx.user.id });
    return { reached_users: reached };
  }, admin);

  r.get('/api/v1/admin-panel/ban-appeals', appeals, admin);
  r.post('/api/v1/admin-panel/ban-appeals/:appealId/resolve', resolveAppeal, admin);

  r.get('/api/v1/admin-panel/market/summary', (ctx) => ({
    paid_orders_count: ctx.state.orders.length,
    items: [...ctx.state.marketItems.values()],
  }), admin);

  r.post('/api/v1/admin-panel/market/items', (ctx) => {
    const category = requireText(ctx.body, 'category', 'Kategori gerekli.');
    if (!['avatar_frame', 'badge', 'nameplate', 'chat_bubble', 'server_boost'].includes(category)) throw badRequest('Geçersiz kategori.');
    const id = nextId(ctx.state, 'itm');
    const price = requireInteger(ctx.body.price_kurus, 'Fiyat pozitif bir tam sayı olmalı.', { min: 1 });
    ctx.state.marketItems.set(id, {
      id,
      category,
      title: requireText(ctx.body, 'title', 'Ürün adı gerekli.'),
      description: optionalText(ctx.body, 'description'),
      icon_emoji: optionalText(ctx.body, 'icon_emoji') || '✨',
      css_variant: optionalText(ctx.body, 'css_variant'),
      rarity: optionalText(ctx.body, 'rarity') || 'epic',
      price_kurus: price,
      original_price_kurus: price,
      is_weekly_featured: false,
      is_active: 1,
    });
    audit(ctx.state, 'market_item_created', { item_id: id, by: ctx.user.id });
    return new Reply(201, { id });
  }, admin);

  r.delete('/api/v1/admin-panel/market/items/:itemId', (ctx) => {
    const item = ctx.state.marketItems.get(ctx.params.itemId);
    if (!item) throw notFound('Ürün bulunamadı.');
    // Sold items stay in inventories; the item only leaves the shop.
    item.is_active = 0;
  }, admin);

  r.get('/api/v1/admin-panel/tickets', (ctx) =>
    [...ctx.state.tickets.values()].reverse().map((t) => ({
      ticket: { id: t.id, subject: t.subject, status: t.status, category: t.category, username: ctx.state.users.get(t.user_id)?.username ?? '' },
      messages: t.messages,
    })),
  admin);

  r.post('/api/v1/admin-panel/tickets/:ticketId/reply', (ctx) => {
    const ticket = ctx.state.tickets.get(ctx.params.ticketId);
    if (!ticket) throw notFound('Destek talebi bulunamadı.');
    ticket.messages.push({ id: nextId(ctx.state, 'tkm'), is_staff: 1, body: requireText(ctx.body, 'body', 'Yanıt gerekli.') });
    ticket.status = ctx.body.close_ticket === true ? 'closed' : 'answered';
  }, admin);
}
