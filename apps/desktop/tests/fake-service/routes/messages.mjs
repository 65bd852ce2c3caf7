// @ts-check
import { badRequest, forbidden, notFound } from '../errors.mjs';
import { membersOf, messageRecord, nextId } from '../state.mjs';
import { postMessage } from './conversations.mjs';
import { optionalText, requireConversation, requireInteger, requireMessage, requireText } from './helpers.mjs';

const MAX_EMOJI_KEY = 64;

/**
 * Sends the scheduled messages whose time has come; the service calls it on a short tick.
 * @param {{ state: import('../state.mjs').State, gateway: import('../gateway.mjs').Gateway }} deps
 */
export function deliverDueScheduled(deps) {
  const now = Date.now();
  for (const [id, item] of deps.state.scheduled) {
    if (Date.parse(item.send_at) > now) continue;
    deps.state.scheduled.delete(id);
    const conversation = deps.state.conversations.get(item.conversation_id);
    if (conversation && deps.state.users.has(item.user_id) && membersOf(deps.state, conversation).includes(item.user_id)) {
      postMessage(deps, conversation, item.user_id, { content: item.content });
    }
  }
}

/** @param {import('../router.mjs').RouteContext} ctx @param {import('../state.mjs').Message} message @param {string} emoji @param {'add' | 'remove'} action */
function react(ctx, message, emoji, action) {
  const users = message.reactions.get(emoji) ?? new Set();
  const had = users.has(ctx.user.id);
  // Adding twice or removing what is not there changes nothing and tells nobody.
  if ((action === 'add') === had) return;
  if (action === 'add') message.reactions.set(emoji, users.add(ctx.user.id));
  else {
    users.delete(ctx.user.id);
    if (users.size === 0) message.reactions.delete(emoji);
  }
  const conversation = ctx.state.conversations.get(message.conversation_id);
  if (!conversation) return;
  ctx.gateway.emit(membersOf(ctx.state, conversation), {
    type: 'message.reaction',
    conversation_id: message.conversation_id,
    message_id: message.id,
    user_id: ctx.user.id,
    emoji_key: emoji,
    action,
  });
}

/** @param {import('../router.mjs').Router} r */
export function registerMessageRoutes(r) {
  r.patch('/api/v1/messages/:messageId', (ctx) => {
    const { message, conversation } = requireMessage(ctx, ctx.params.messageId);
    if (message.sender_id !== ctx.user.id) throw forbidden('Yalnızca kendi mesajını düzenleyebilirsin.');
    requireText(ctx.body, 'content', 'Mesaj boş olamaz.');
    message.content = optionalText(ctx.body, 'content');
    message.is_edited = true;
    ctx.gateway.emit(membersOf(ctx.state, conversation), {
      type: 'message.updated',
      conversation_id: conversation.id,
      message_id: message.id,
      content: message.content,
    });
    return messageRecord(ctx.state, message, ctx.user.id);
  });

  r.delete('/api/v1/messages/:messageId', (ctx) => {
    const { message, conversation } = requireMessage(ctx, ctx.params.messageId);
    const serverOwner = conversation.server_id ? ctx.state.servers.get(conversation.server_id)?.owner_id : undefined;
    if (message.sender_id !== ctx.user.id && serverOwner !== ctx.user.id) throw forbidden('Bu mesajı silemezsin.');
    ctx.state.messages.delete(message.id);
    conversation.message_ids = conversation.message_ids.filter((/** @type {string} */ id) => id !== message.id);
    conversation.pins = conversation.pins.filter((/** @type {{ message_id: string }} */ p) => p.message_id !== message.id);
    ctx.gateway.emit(membersOf(ctx.state, conversation), { type: 'message.deleted', conversation_id: conversation.id, message_id: message.id });
  });

  // A confirmation stands for the message and every earlier one of the conversation: the gateway
  // hands messages over in order, and the client confirms only the newest of a burst.
  r.post('/api/v1/messages/:messageId/delivered', (ctx) => {
    const { message, conversation } = requireMessage(ctx, ctx.params.messageId);
    const upTo = conversation.message_ids.indexOf(message.id);
    for (const id of conversation.message_ids.slice(0, upTo + 1)) {
      const earlier = ctx.state.messages.get(id);
      if (!earlier || earlier.sender_id === ctx.user.id || earlier.delivered_to.has(ctx.user.id)) continue;
      earlier.delivered_to.add(ctx.user.id);
      ctx.gateway.emit(membersOf(ctx.state, conversation), {
        type: 'message.receipt',
        conversation_id: conversation.id,
        message_id: earlier.id,
        user_id: ctx.user.id,
        state: 'delivered',
      });
    }
  });

  r.post('/api/v1/messages/:messageId/reactions', (ctx) => {
    const { message } = requireMessage(ctx, ctx.params.messageId);
    const emoji = requireText(ctx.body, 'emoji_key', 'Tepki seçilmedi.');
    if (emoji.length > MAX_EMOJI_KEY) throw badRequest('Geçersiz tepki.');
    react(ctx, message, emoji, 'add');
  });

  r.delete('/api/v1/messages/:messageId/reactions/:emojiKey', (ctx) => {
    const { message } = requireMessage(ctx, ctx.params.messageId);
    react(ctx, message, ctx.params.emojiKey, 'remove');
  });

  r.post('/api/v1/messages/scheduled', (ctx) => {
    const conversation = requireConversation(ctx, requireText(ctx.body, 'conversation_id', 'Sohbet seçilmedi.'));
    const content = requireText(ctx.body, 'content', 'Zamanlanan mesaj boş olamaz.');
    const sendAt = Date.parse(optionalText(ctx.body, 'send_at'));
    if (Number.isNaN(sendAt) || sendAt <= Date.now()) throw badRequest('Gelecekte bir tarih ve saat seç.');
    const id = nextId(ctx.state, 'sch');
    const item = { id, user_id: ctx.user.id, conversation_id: conversation.id, content, send_at: new Date(sendAt).toISOString() };
    ctx.state.scheduled.set(id, item);
    return { id, conversation_id: item.conversation_id, content, send_at: item.send_at };
  });

  r.get('/api/v1/messages/scheduled', (ctx) =>
    [...ctx.state.scheduled.values()]
      .filter((s) => s.user_id === ctx.user.id)
      .sort((a, b) => a.send_at.localeCompare(b.send_at))
      .map(({ id, conversation_id, content, send_at }) => ({ id, conversation_id, content, send_at })),
  );

  r.delete('/api/v1/messages/scheduled/:scheduledId', (ctx) => {
    const item = ctx.state.scheduled.get(ctx.params.scheduledId);
    if (!item || item.user_id !== ctx.user.id) throw notFound('Zamanlanmış mesaj bulunamadı.');
    ctx.state.scheduled.delete(item.id);
  });

  r.post('/api/v1/reminders', (ctx) => {
    const { message } = requireMessage(ctx, requireText(ctx.body, 'message_id', 'Mesaj seçilmedi.'));
    const minutes = requireInteger(ctx.body?.minutes_from_now, 'Hatırlatma süresi geçersiz.', { min: 1, max: 60 * 24 * 30 });
    const id = nextId(ctx.state, 'rem');
    const reminder = {
      id,
      user_id: ctx.user.id,
      message_id: message.id,
      conversation_id: message.conversation_id,
      note: optionalText(ctx.body, 'note'),
      remind_at: new Date(Date.now() + minutes * 60_000).toISOString(),
    };
    ctx.state.reminders.set(id, reminder);
    return { id, note: reminder.note, remind_at: reminder.remind_at };
  });

  r.get('/api/v1/inbox', (ctx) => {
    const { state, user } = ctx;
    const mention = new RegExp(`(^|\\s)@${user.username.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}(?![\\w.])`, 'i');
    const mentions = [];
    for (const conversation of state.conversations.values()) {
      if (!membersOf(state, conversation).includes(user.id)) continue;
      for (const id of conversation.message_ids) {
        const message = state.messages.get(id);
        if (!message || message.sender_id === user.id) continue;
        const repliesToMe = message.reply_to_message_id !== null && state.messages.get(message.reply_to_message_id)?.sender_id === user.id;
        if (!repliesToMe && !mention.test(message.content)) continue;
        const sender = message.sender_id ? state.users.get(message.sender_id) : undefined;
        mentions.push({
          message_id: message.id,
          conversation_id: conversation.id,
          kind: repliesToMe ? 'reply' : 'mention',
          sender_display_name: sender?.display_name ?? 'Kullanıcı',
          content: message.content,
          created_at: message.created_at,
        });
      }
    }
    mentions.sort((a, b) => b.created_at.localeCompare(a.created_at));
    const reminders = [...state.reminders.values()]
      .filter((x) => x.user_id === user.id)
      .map(({ id, note, remind_at, message_id, conversation_id }) => ({ id, note, remind_at, message_id, conversation_id }));
    return { mentions: mentions.slice(0, 50), reminders };
  });
}

