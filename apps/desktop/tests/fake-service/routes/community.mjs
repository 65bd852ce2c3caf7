// @ts-check
import { ServiceError, badRequest, forbidden, notFound } from '../errors.mjs';
import { Reply } from '../router.mjs';
import { addConversation } from '../seed.mjs';
import { nextId, nowIso } from '../state.mjs';
import { optionalText, requireInteger, requireText } from './helpers.mjs';

/** @param {any} ctx @param {any} post */
function lfgRecord(ctx, post) {
  const creator = ctx.state.users.get(post.creator_id);
  return {
    id: post.id,
    game_name: post.game_name,
    mode_label: post.mode_label,
    rank_requirement: post.rank_requirement,
    description: post.description,
    slots_total: post.slots_total,
    slots_filled: post.member_ids.length,
    mic_required: post.mic_required,
    creator_id: post.creator_id,
    creator_username: creator?.username ?? '',
    members: post.member_ids.map((/** @type {string} */ id) => {
      const user = ctx.state.users.get(id);
      return { user_id: id, display_name: user?.display_name ?? '', avatar_url: user?.avatar_url ?? null };
    }),
    joined_by_me: post.member_ids.includes(ctx.user.id),
    created_at: post.created_at,
  };
}

/** Looking-for-group ads and their lobby conversations. @param {import('../router.mjs').Router} r */
export function registerCommunityRoutes(r) {
  r.get('/api/v1/lfg', (ctx) => [...ctx.state.lfg.values()].reverse().map((post) => lfgRecord(ctx, post)));

  r.post('/api/v1/lfg', (ctx) => {
    const game = requireText(ctx.body, 'game_name', 'Oyun seçilmedi.');
    const slots = requireInteger(ctx.body.slots_total, 'Takım boyutu 2-10 arası olmalı.', { min: 2, max: 10 });
    const title = `🎮 ${game} Lobisi`;
    const lobby = addConversation(ctx.state, { kind: 'group_dm', title, members: [ctx.user.id] });
    const id = nextId(ctx.state, 'lfg');
    ctx.state.lfg.set(id, {
      id,
      game_name: game,
      mode_label: optionalText(ctx.body, 'mode_label').trim(),
      rank_requirement: optionalText(ctx.body, 'rank_requirement').trim(),
      description: optionalText(ctx.body, 'description').trim(),
      slots_total: slots,
      mic_required: ctx.body.mic_required === true,
      creator_id: ctx.user.id,
      member_ids: [ctx.user.id],
      conversation_id: lobby.id,
      created_at: nowIso(),
    });
    return new Reply(201, { id, conversation_id: lobby.id, title });
  });

  r.post('/api/v1/lfg/:postId/join', (ctx) => {
    const post = ctx.state.lfg.get(ctx.params.postId);
    if (!post) throw notFound('İlan bulunamadı.');
    const lobby = ctx.state.conversations.get(post.conversation_id);
    if (!post.member_ids.includes(ctx.user.id)) {
      if (post.member_ids.length >= post.slots_total) throw new ServiceError(409, 'lobby_full', 'Takım dolu.');
      post.member_ids.push(ctx.user.id);
      lobby?.member_ids.push(ctx.user.id);
    }
    return { conversation_id: post.conversation_id, title: lobby?.title ?? null };
  });

  r.delete('/api/v1/lfg/:postId', (ctx) => {
    const post = ctx.state.lfg.get(ctx.params.postId);
    if (!post) throw notFound('İlan bulunamadı.');
    if (post.creator_id !== ctx.user.id && ctx.user.system_role === 'user') throw forbidden('İlanı yalnızca sahibi kapatabilir.');
    ctx.state.lfg.delete(post.id);
  });

  r.get('/api/v1/support/tickets', (ctx) =>
    [...ctx.state.tickets.values()]
      .filter((t) => t.user_id === ctx.user.id)
      .reverse()
      .map((t) => ({ ticket: { id: t.id, subject: t.subject, status: t.status, category: t.category, created_at: t.created_at }, messages: t.messages })),
  );

  r.post('/api/v1/support/tickets', (ctx) => {
    const subject = requireText(ctx.body, 'subject', 'Konu gerekli.');
    const body = requireText(ctx.body, 'body', 'Mesaj gerekli.');
    const id = nextId(ctx.state, 'tkt');
    ctx.state.tickets.set(id, {
      id,
      user_id: ctx.user.id,
      category: optionalText(ctx.body, 'category') || 'general',
      subject,
      status: 'open',
      created_at: nowIso(),
      messages: [{ id: nextId(ctx.state, 'tkm'), is_staff: 0, body }],
    });
    return new Reply(201, { id });
  });

  r.post('/api/v1/reports', (ctx) => {
    const targetType = requireText(ctx.body, 'target_type', 'Şikayet türü gerekli.');
    const targetId = requireText(ctx.body, 'target_id', 'Şikayet edilen kayıt gerekli.');
    const reason = requireText(ctx.body, 'reason_code', 'Şikayet nedeni gerekli.');
    if (targetType === 'user' && targetId === ctx.user.id) throw badRequest('Kendini şikayet edemezsin.');
    const id = nextId(ctx.state, 'rpt');
    let preview = '';
    if (targetType === 'message') preview = ctx.state.messages.get(targetId)?.content ?? '';
    ctx.state.reports.set(id, {
      id,
      target_type: targetType,
      target_id: targetId,
      reason_code: reason,
      description: optionalText(ctx.body, 'description'),
      reporter_id: ctx.user.id,
      status: 'open',
      reported_content_preview: preview,
      created_at: nowIso(),
    });
    return new Reply(201, { id });
  });
}
