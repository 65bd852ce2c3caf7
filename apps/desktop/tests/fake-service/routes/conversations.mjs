// @ts-check
import { ServiceError, badRequest, forbidden, notFound } from '../errors.mjs';
import { addConversation } from '../seed.mjs';
import {
  conversationSummary,
  friendshipBetween,
  isBlocked,
  membersOf,
  messagePreview,
  messageRecord,
  nextId,
  nowIso,
} from '../state.mjs';
import { optionalText, requireConversation, requireInteger, requireText } from './helpers.mjs';

const MESSAGE_TYPES = new Set(['text', 'media', 'voice_note']);
const MAX_CONTENT = 4000;

/**
 * Stores a message and tells every member, the sender's own connections included (the sender's client
 * drops the echo by id).
 * @param {{ state: import('../state.mjs').State, gateway: import('../gateway.mjs').Gateway }} deps
 * @param {import('../state.mjs').Conversation} conversation
 * @param {string} senderId
 * @param {{ content: string, message_type?: string, attachment_ids?: string[], reply_to_message_id?: string | null }} fields
 */
export function postMessage({ state, gateway }, conversation, senderId, fields) {
  const id = nextId(state, 'msg');
  /** @type {import('../state.mjs').Message} */
  const message = {
    id,
    conversation_id: conversation.id,
    sender_id: senderId,
    content: fields.content,
    message_type: fields.message_type ?? 'text',
    attachment_ids: fields.attachment_ids ?? [],
    reply_to_message_id: fields.reply_to_message_id ?? null,
    created_at: nowIso(),
    is_edited: false,
    reactions: new Map(),
    delivered_to: new Set(),
    read_by: new Set(),
  };
  state.messages.set(id, message);
  conversation.message_ids.push(id);
  gateway.emit(membersOf(state, conversation), (userId) => ({ type: 'message.created', message: messageRecord(state, message, userId) }));
  return message;
}

/** @param {any} ctx @param {import('../state.mjs').Conversation} conversation */
function summary(ctx, conversation) {
  return conversationSummary(ctx.state, conversation, ctx.user.id);
}

/** @param {any} ctx @param {import('../state.mjs').Conversation} conversation */
function lastActivity(ctx, conversation) {
  const lastId = conversation.message_ids[conversation.message_ids.length - 1];
  return lastId ? ctx.state.messages.get(lastId).created_at : conversation.created_at;
}

/** @param {any} ctx @param {any} poll */
export function pollRecord(ctx, poll) {
  const creator = ctx.state.users.get(poll.creator_id);
  return {
    id: poll.id,
    conversation_id: poll.conversation_id,
    question: poll.question,
    options: poll.options.map((/** @type {any} */ o, /** @type {number} */ index) => ({
      index,
      label: o.label,
      votes: o.voters.size,
      voted_by_me: o.voters.has(ctx.user.id),
    })),
    total_votes: poll.options.reduce((/** @type {number} */ n, /** @type {any} */ o) => n + o.voters.size, 0),
    creator_username: creator?.username ?? '',
  };
}

/** @param {import('../router.mjs').Router} r */
export function registerConversationRoutes(r) {
  r.get('/api/v1/conversations', (ctx) =>
    [...ctx.state.conversations.values()]
      .filter((c) => c.server_id === null && c.member_ids.includes(ctx.user.id))
      .sort((a, b) => lastActivity(ctx, b).localeCompare(lastActivity(ctx, a)))
      .map((c) => summary(ctx, c)),
  );

  r.post('/api/v1/conversations/dm', (ctx) => {
    const peerId = requireText(ctx.body, 'peer_user_id', 'Kişi seçilmedi.');
    const peer = ctx.state.users.get(peerId);
    if (!peer) throw notFound('Kullanıcı bulunamadı.');
    if (peer.id === ctx.user.id) throw badRequest('Kendinle sohbet açamazsın; Kayıtlı Mesajlar’ı kullan.');
    const existing = [...ctx.state.conversations.values()].find(
      (c) => c.kind === 'dm' && c.member_ids.length === 2 && c.member_ids.includes(peer.id) && c.member_ids.includes(ctx.user.id),
    );
    if (existing) return summary(ctx, existing);
    if (isBlocked(ctx.state, peer.id, ctx.user.id)) throw forbidden('Bu kullanıcıya mesaj gönderemezsin.');
    const friends = friendshipBetween(ctx.state, peer.id, ctx.user.id)?.status === 'accepted';
    if (!friends && !peer.privacy.allow_dms_from_non_friends) {
      throw forbidden('Bu kullanıcı yalnızca arkadaşlarından mesaj kabul ediyor.');
    }
    return summary(ctx, addConversation(ctx.state, { kind: 'dm', members: [ctx.user.id, peer.id] }));
  });

  r.post('/api/v1/conversations/group', (ctx) => {
    const ids = Array.isArray(ctx.body?.member_ids) ? [...new Set(ctx.body.member_ids)] : [];
    const others = ids.filter((id) => id !== ctx.user.id);
    if (others.length === 0) throw badRequest('Gruba en az bir arkadaşını ekle.');
    for (const id of others) {
      if (typeof id !== 'string' || friendshipBetween(ctx.state, id, ctx.user.id)?.status !== 'accepted') {
        throw badRequest('Gruba yalnızca arkadaşlarını ekleyebilirsin.');
      }
    }
    const title = optionalText(ctx.body, 'title').trim() || null;
    return summary(ctx, addConversation(ctx.state, { kind: 'group_dm', title, members: [ctx.user.id, ...others] }));
  });

  r.post('/api/v1/conversations/saved', (ctx) => {
    const existing = [...ctx.state.conversations.values()].find((c) => c.kind === 'saved' && c.member_ids[0] === ctx.user.id);
    return summary(ctx, existing ?? addConversation(ctx.state, { kind: 'saved', title: 'Kayıtlı Mesajlar', members: [ctx.user.id] }));
  });

  r.get('/api/v1/conversations/prefs', (ctx) =>
    [...ctx.state.conversations.values()].flatMap((c) =>
      c.prefs.has(ctx.user.id) ? [{ conversation_id: c.id, .../** @type {object} */ (c.prefs.get(ctx.user.id)) }] : [],
    ),
  );

  r.put('/api/v1/conversations/:conversationId/prefs', (ctx) => {
    const conversation = requireConversation(ctx, ctx.params.conversationId);
    if (!ctx.body || typeof ctx.body !== 'object' || Array.isArray(ctx.body)) throw badRequest('Tercihler bir nesne olmalı.');
    conversation.prefs.set(ctx.user.id, ctx.body);
    return { conversation_id: conversation.id, ...ctx.body };
  });

  r.get('/api/v1/conversations/:conversationId/messages', (ctx) => {
    const conversation = requireConversation(ctx, ctx.params.conversationId);
    const limit = Math.min(Math.max(Number.parseInt(ctx.query.get('limit') ?? '50', 10) || 50, 1), 100);
    return conversation.message_ids
      .slice(-limit)
      .map((/** @type {string} */ id) => messageRecord(ctx.state, /** @type {any} */ (ctx.state.messages.get(id)), ctx.user.id));
  });

  r.post('/api/v1/conversations/:conversationId/messages', (ctx) => {
    const conversation = requireConversation(ctx, ctx.params.conversationId);
    const body = ctx.body ?? {};
    const type = body.message_type ?? 'text';
    if (!MESSAGE_TYPES.has(type)) throw badRequest('Geçersiz mesaj türü.');
    const content = typeof body.content === 'string' ? body.content : '';
    const attachmentIds = body.attachment_ids ?? [];
    if (!Array.isArray(attachmentIds) || attachmentIds.some((id) => typeof id !== 'string')) throw badRequest('Geçersiz ek listesi.');
    for (const id of attachmentIds) {
      const media = ctx.state.media.get(id);
      if (!media || media.owner_id !== ctx.user.id) throw badRequest('Ek bulunamadı; dosyayı yeniden yükle.');
    }
    if (content.trim() === '' && attachmentIds.length === 0) throw badRequest('Boş mesaj gönderilemez.');
    if (content.length > MAX_CONTENT) throw badRequest(`Mesaj en fazla ${MAX_CONTENT} karakter olabilir.`);
    const replyTo = body.reply_to_message_id ?? null;
    if (replyTo !== null && ctx.state.messages.get(replyTo)?.conversation_id !== conversation.id) {
      throw badRequest('Yanıtlanan mesaj bu sohbette değil.');
    }
    if (conversation.kind === 'dm') {
      const peer = conversation.member_ids.find((/** @type {string} */ id) => id !== ctx.user.id);
      if (peer && isBlocked(ctx.state, peer, ctx.user.id)) throw forbidden('Bu kullanıcıya mesaj gönderemezsin.');
    }
    const message = postMessage(ctx, conversation, ctx.user.id, {
      content,
      message_type: type,
      attachment_ids: attachmentIds,
      reply_to_message_id: replyTo,
    });
    return messageRecord(ctx.state, message, ctx.user.id);
  }, { idempotent: true });

  r.post('/api/v1/conversations/:conversationId/read', (ctx) => {
    const conversation = requireConversation(ctx, ctx.params.conversationId);
    const members = membersOf(ctx.state, conversation);
    for (const id of conversation.message_ids) {
      const message = ctx.state.messages.get(id);
      if (!message || message.sender_id === ctx.user.id || message.read_by.has(ctx.user.id)) continue;
      message.read_by.add(ctx.user.id);
      if (ctx.user.privacy.show_read_receipts) {
        ctx.gateway.emit(members, { type: 'message.receipt', conversation_id: conversation.id, message_id: id, user_id: ctx.user.id, state: 'read' });
      }
    }
  });

  r.post('/api/v1/conversations/:conversationId/typing', (ctx) => {
    const conversation = requireConversation(ctx, ctx.params.conversationId);
    if (!ctx.user.privacy.show_typing_indicator) return;
    // Nobody needs to see their own typing mark, so the typist is left out.
    const others = membersOf(ctx.state, conversation).filter((id) => id !== ctx.user.id);
    ctx.gateway.emit(others, { type: 'typing.start', conversation_id: conversation.id, user_id: ctx.user.id });
  });

  r.get('/api/v1/conversations/:conversationId/pins', (ctx) => {
    const conversation = requireConversation(ctx, ctx.params.conversationId);
    return conversation.pins.flatMap((/** @type {{ message_id: string, pinned_at: string }} */ pin) => {
      const message = ctx.state.messages.get(pin.message_id);
      if (!message) return [];
      const sender = message.sender_id ? ctx.state.users.get(message.sender_id) : undefined;
      return [{ message_id: message.id, sender_display_name: sender?.display_name ?? 'Kullanıcı', preview_text: messagePreview(message), pinned_at: pin.pinned_at }];
    });
  });

  r.post('/api/v1/conversations/:conversationId/pins/:messageId', (ctx) => {
    const conversation = requireConversation(ctx, ctx.params.conversationId);
    if (ctx.state.messages.get(ctx.params.messageId)?.conversation_id !== conversation.id) throw notFound('Mesaj bulunamadı.');
    if (conversation.pins.some((/** @type {{ message_id: string }} */ p) => p.message_id === ctx.params.messageId)) return;
    if (conversation.pins.length >= 50) throw new ServiceError(409, 'pin_limit', 'Bir sohbette en fazla 50 sabitlenmiş mesaj olabilir.');
    conversation.pins.unshift({ message_id: ctx.params.messageId, pinned_at: nowIso() });
    ctx.gateway.emit(membersOf(ctx.state, conversation), { type: 'conversation.pins_updated', conversation_id: conversation.id });
  });

  r.delete('/api/v1/conversations/:conversationId/pins/:messageId', (ctx) => {
    const conversation = requireConversation(ctx, ctx.params.conversationId);
    const before = conversation.pins.length;
    conversation.pins = conversation.pins.filter((/** @type {{ message_id: string }} */ p) => p.message_id !== ctx.params.messageId);
    if (conversation.pins.length !== before) {
      ctx.gateway.emit(membersOf(ctx.state, conversation), { type: 'conversation.pins_updated', conversation_id: conversation.id });
    }
  });

  r.get('/api/v1/conversations/:conversationId/polls', (ctx) => {
    const conversation = requireConversation(ctx, ctx.params.conversationId);
    return [...ctx.state.polls.values()].filter((p) => p.conversation_id === conversation.id).reverse().map((p) => pollRecord(ctx, p));
  });

  r.post('/api/v1/conversations/:conversationId/polls', (ctx) => {
    const conversation = requireConversation(ctx, ctx.params.conversationId);
    const question = optionalText(ctx.body, 'question').trim();
    const options = Array.isArray(ctx.body?.options)
      ? ctx.body.options.filter((/** @type {unknown} */ o) => typeof o === 'string' && o.trim() !== '').map((/** @type {string} */ o) => o.trim())
      : [];
    if (question === '' || options.length < 2) throw badRequest('Anket sorusu ve en az 2 seçenek gerekli.');
    if (options.length > 10) throw badRequest('Bir ankette en fazla 10 seçenek olabilir.');
    const id = nextId(ctx.state, 'pol');
    const poll = { id, conversation_id: conversation.id, question, options: options.map((/** @type {string} */ label) => ({ label, voters: new Set() })), creator_id: ctx.user.id };
    ctx.state.polls.set(id, poll);
    ctx.gateway.emit(membersOf(ctx.state, conversation), { type: 'poll.updated', conversation_id: conversation.id });
    return pollRecord(ctx, poll);
  });

  r.post('/api/v1/polls/:pollId/vote', (ctx) => {
    const poll = ctx.state.polls.get(ctx.params.pollId);
    if (!poll) throw notFound('Anket bulunamadı.');
    const conversation = requireConversation(ctx, poll.conversation_id);
    const index = requireInteger(ctx.body?.option_index, 'Geçersiz seçenek.', { min: 0, max: poll.options.length - 1 });
    // One vote per person: voting again moves the vote.
    for (const option of poll.options) option.voters.delete(ctx.user.id);
    poll.options[index].voters.add(ctx.user.id);
    ctx.gateway.emit(membersOf(ctx.state, conversation), { type: 'poll.updated', conversation_id: conversation.id });
    return pollRecord(ctx, poll);
  });
}
