// Live changes to conversations and their messages.

import type { MessageRecord } from '../../api/records';
import { playMessageTone, type DispatchContext, type GatewayHandlerTable } from '../../gateway/dispatch';
import type { ClientState, ShellNotice } from '../../store';
import { coalesced, coalescedByKey } from '../../lib/singleFlight';
import { createDeliveryConfirmer, holdsConversation } from './deliveryConfirmations';

export const TYPING_MARK_MS = 3_500;
export const SILENT_PREFIX = '🔕 [Sessiz]';
/**
 * Notices of messages closer together than this show as one: the first of a burst at once, then the
 * newest when the gap ends. Each notice redraws the card, so a flood would otherwise redraw it once
 * per message and hold up everything the user asks for meanwhile.
 */
export const MESSAGE_NOTICE_GAP_MS = 250;

const typingKey = (conversationId: string, userId: string) => `typing:${conversationId}:${userId}`;

// A burst of messages refreshes the list once more after the running refresh, not once per message;
// one refresher per context keeps two accounts' refreshes apart. A list that answers after the
// account was switched or signed out is the previous account's and is dropped.
const listRefreshers = new WeakMap<DispatchContext, () => Promise<void>>();
function refreshConversationList(ctx: DispatchContext): Promise<void> {
  let refresh = listRefreshers.get(ctx);
  if (!refresh) {
    refresh = coalesced(async () => {
      const account = ctx.state().user?.id;
      const conversations = await ctx.api.listConversations();
      if (ctx.state().user?.id === account) ctx.state().setConversations(conversations);
    });
    listRefreshers.set(ctx, refresh);
  }
  return refresh();
}

// A burst of pin or poll changes reloads the list once more after the running reload, not once per
// change.
const listReloaders = new WeakMap<DispatchContext, { pins: (id: string) => Promise<void>; polls: (id: string) => Promise<void> }>();
function listReloads(ctx: DispatchContext) {
  let reloads = listReloaders.get(ctx);
  if (!reloads) {
    reloads = { pins: coalescedByKey((id: string) => ctx.lists.reloadPins(id)), polls: coalescedByKey((id: string) => ctx.lists.reloadPolls(id)) };
    listReloaders.set(ctx, reloads);
  }
  return reloads;
}

// Per context: a burst's newest notice waits here while the gap since the last one shown runs.
const noticeGaps = new WeakMap<DispatchContext, { newest: ShellNotice | null }>();
function showMessageNotice(ctx: DispatchContext, notice: ShellNotice): void {
  const gap = noticeGaps.get(ctx);
  if (gap) {
    gap.newest = notice;
    return;
  }
  ctx.state().setNotice(notice);
  const open = { newest: null as ShellNotice | null };
  noticeGaps.set(ctx, open);
  const close = () => {
    const newest = open.newest;
    open.newest = null;
    // One the user has opened meanwhile, in a window they look at, needs no notice.
    if (newest && (newest.conversationId !== ctx.state().activeConversationId || ctx.isAway())) {
      ctx.state().setNotice(newest);
      ctx.restartTimer('message-notice', MESSAGE_NOTICE_GAP_MS, close);
      return;
    }
    noticeGaps.delete(ctx);
  };
  ctx.restartTimer('message-notice', MESSAGE_NOTICE_GAP_MS, close);
}

// Per context, like the refreshers: the window's timer is the context's and ends with its session.
const confirmers = new WeakMap<DispatchContext, ReturnType<typeof createDeliveryConfirmer>>();
function confirmDelivered(ctx: DispatchContext, conversationId: string, messageId: string): void {
  let confirmer = confirmers.get(ctx);
  if (!confirmer) {
    confirmer = createDeliveryConfirmer({
      state: ctx.state,
      markDelivered: (id) => ctx.api.markDelivered(id),
      startTimer: (ms, run) => ctx.restartTimer('delivered', ms, run),
      // Joins the running refresh (or asks for one more), so a conversation that is new to the user
      // is looked up in a list fetched after its message arrived.
      listRefreshed: () => refreshConversationList(ctx),
    });
    confirmers.set(ctx, confirmer);
  }
  confirmer.note(conversationId, messageId);
}

// Reading is per conversation: while one read is on its way, any number of new messages in the open
// conversation cost one more read after it, not one each.
const readers = new WeakMap<DispatchContext, (conversationId: string) => Promise<void>>();
function markConversationRead(ctx: DispatchContext, conversationId: string): void {
  let read = readers.get(ctx);
  if (!read) {
    read = coalescedByKey((id: string) => ctx.api.markRead(id));
    readers.set(ctx, read);
  }
  void read(conversationId);
}

/**
 * Whether an event of this conversation has anything to change: its messages are loaded, or it is
 * one of the user's. A conversation the user does not have gains nothing from one event (opening
 * it loads it), while a broken service sending to thousands of them would copy the store's map
 * once per event and keep an entry and a timer for each.
 */
function concernsUser(state: ClientState, conversationId: string): boolean {
  return Boolean(state.messagesByConv[conversationId]) || holdsConversation(state, conversationId);
}

function noticeTitle(message: Partial<MessageRecord>): string {
  return message.sender_display_name || message.sender_username || 'Yeni Mesaj';
}

function noticeBody(message: Partial<MessageRecord>): string {
  const text = (message.content ?? '').trim();
  if (text) return text;
  return message.message_type === 'voice_note' ? '🎤 Sesli mesaj gönderdi' : '📎 Dosya gönderdi';
}

export const conversationGatewayHandlers: GatewayHandlerTable = {
  'message.created': ({ message }, ctx) => {
    const state = ctx.state();
    const conversationId = message.conversation_id;
    if (concernsUser(state, conversationId)) state.appendMessage(conversationId, message);
    const ownId = state.user?.id;
    if (message.sender_id) {
      // The sender's next message ends their typing mark at once.
      ctx.cancelTimer(typingKey(conversationId, message.sender_id));
      state.clearTypingUser(conversationId, message.sender_id);
    }
    if (message.sender_id && message.sender_id !== ownId) {
      if (!(message.content ?? '').startsWith(SILENT_PREFIX) && !state.streamerMode) playMessageTone(ctx);
      confirmDelivered(ctx, conversationId, message.id);
      const title = noticeTitle(message);
      const body = noticeBody(message);
      if (conversationId !== state.activeConversationId || ctx.isAway()) {
        showMessageNotice(ctx, { id: message.id, title, body, conversationId });
        ctx.notify(`Tomiza — ${title}`, body, () => {
          ctx.state().setActiveServer(null, null);
          void ctx.nav.openConversation(conversationId, title);
        });
      } else {
        markConversationRead(ctx, conversationId);
      }
    }
    void refreshConversationList(ctx);
  },

  'message.updated': (e, ctx) => {
    if (concernsUser(ctx.state(), e.conversation_id)) ctx.state().updateMessageContent(e.conversation_id, e.message_id, e.content ?? '');
  },

  'message.deleted': (e, ctx) => {
    if (!concernsUser(ctx.state(), e.conversation_id)) return;
    ctx.state().removeMessage(e.conversation_id, e.message_id);
    // The list's preview may have been the deleted message's text.
    void refreshConversationList(ctx);
  },

  'message.reaction': (e, ctx) =>
    ctx.state().applyReactionEvent(e.conversation_id, e.message_id, e.user_id, e.emoji_key, e.action),

  'message.receipt': (e, ctx) => {
    const state = ctx.state();
    if (e.user_id !== undefined && e.user_id === state.user?.id) {
      // Read on another client of the same account: the badge goes here too, and no tick changes.
      if (e.state === 'read' && state.conversations.some((c) => c.id === e.conversation_id && c.unread_count > 0)) {
        state.setConversations(state.conversations.map((c) => (c.id === e.conversation_id ? { ...c, unread_count: 0 } : c)));
      }
      return;
    }
    state.applyReceiptEvent(e.conversation_id, e.message_id, e.state);
  },

  // One mark per (conversation, user): each "typing.start" restarts its 3.5 s, so a user who keeps
  // typing keeps the mark, and it goes 3.5 s after the last one.
  'typing.start': ({ conversation_id: conversationId, user_id: userId }, ctx) => {
    if (!concernsUser(ctx.state(), conversationId)) return;
    ctx.state().addTypingUser(conversationId, userId);
    ctx.restartTimer(typingKey(conversationId, userId), TYPING_MARK_MS, () => ctx.state().clearTypingUser(conversationId, userId));
  },

  // The open conversation's pins and polls follow their events; another conversation's load when it opens.
  'conversation.pins_updated': ({ conversation_id: conversationId }, ctx) =>
    conversationId === ctx.state().activeConversationId ? listReloads(ctx).pins(conversationId) : undefined,

  'poll.updated': ({ conversation_id: conversationId }, ctx) =>
    conversationId === ctx.state().activeConversationId ? listReloads(ctx).polls(conversationId) : undefined,
};
