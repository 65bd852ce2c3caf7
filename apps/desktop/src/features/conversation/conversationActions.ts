// Module-level actions of the message list: reactions, pins, polls, edits, deletes, forwarding,
// copies, reminders and the text export. Each keeps the conversation it started with and drops
// an answer for a conversation the user has left.

import { CONVERSATION_LIST_FALLBACKS, conversationName } from '../../lib/display';
import { forwardedMessageBody, type ServiceEndpoints } from '../../api/endpoints';
import type { ConversationSummary, MessageRecord, RecordId } from '../../api/records';
import { saveObjectUrl } from '../../lib/downloadJson';
import { copyAndSay } from '../../lib/copyText';
import { latestOnly, type LatestOnly } from '../../lib/latestOnly';
import type { ClientStoreApi } from '../../store';
import { exportConversationText, exportFileName } from './conversationRows';
import { oppositeAction, reactionToggleAction, translatePhrases } from './messageActionsLogic';

export interface ConversationActionDeps {
  api: Pick<
    ServiceEndpoints,
    | 'listPinnedMessages'
    | 'pinMessage'
    | 'unpinMessage'
    | 'listPolls'
    | 'votePoll'
    | 'editMessage'
    | 'deleteMessage'
    | 'addReaction'
    | 'removeReaction'
    | 'sendMessage'
    | 'createReminder'
  >;
  store: ClientStoreApi;
  copy: (text: string) => Promise<boolean>;
}

export function createConversationActions(deps: ConversationActionDeps) {
  const { api, store, copy } = deps;
  const latestPins = latestOnly<'list'>();
  const latestPolls = latestOnly<'list'>();
  const state = () => store.getState();
  const isOpen = (conversationId: RecordId) => state().activeConversationId === conversationId;
  const toast = (kind: 'success' | 'error' | 'info', text: string) => state().showToast(kind, text);

  /** Replaces a list with a fresh one, unless a newer load started or the conversation was left. */
  async function reloadList<T>(latest: LatestOnly<'list'>, load: () => Promise<T[]>, conversationId: RecordId, apply: (list: T[]) => void) {
    const ticket = latest.start('list');
    try {
      const list = await load();
      if (ticket.isCurrent() && isOpen(conversationId)) apply(Array.isArray(list) ? list : []);
    } catch {
      // A failed reload keeps the list on screen.
    }
  }

  const reloadPins = (conversationId: RecordId) =>
    reloadList(latestPins, () => api.listPinnedMessages(conversationId), conversationId, (pins) => state().setPins(pins));

  const reloadPolls = (conversationId: RecordId) =>
    reloadList(latestPolls, () => api.listPolls(conversationId), conversationId, (polls) => state().setPolls(polls));

  return {
    /** The store these actions change; the conversation's components read the same one. */
    store,
    reloadPins,
    reloadPolls,

    /** A conversation opened (or none is): forget the last one's lists, then load the new ones. */
    conversationOpened(conversationId: RecordId | null): void {
      latestPins.cancel('list');
      latestPolls.cancel('list');
      state().conversationSwitched();
      if (conversationId === null) return;
      void reloadPins(conversationId);
      void reloadPolls(conversationId);
    },

    async toggleReaction(conversationId: RecordId, message: MessageRecord, emojiKey: string): Promise<void> {
      const user = state().user;
      if (!user) return;
      const action = reactionToggleAction(message, emojiKey);
      state().applyReactionEvent(conversationId, message.id, user.id, emojiKey, action);
      try {
        if (action === 'add') await api.addReaction(message.id, emojiKey);
        else await api.removeReaction(message.id, emojiKey);
      } catch {
        state().applyReactionEvent(conversationId, message.id, user.id, emojiKey, oppositeAction(action));
        toast('error', 'Tepki güncellenemedi.');
      }
    },

    async togglePin(conversationId: RecordId, messageId: RecordId): Promise<void> {
      const pinned = state().pins.some((p) => p.message_id === messageId);
      try {
        if (pinned) {
          await api.unpinMessage(conversationId, messageId);
          toast('info', 'Mesaj sabitlemesi kaldırıldı.');
        } else {
          await api.pinMessage(conversationId, messageId);
          toast('success', 'Mesaj sohbete sabitlendi!');
        }
      } catch {
        toast('error', 'Sabitleme başarısız.');
        return;
      }
      await reloadPins(conversationId);
    },

    async unpinFromPanel(conversationId: RecordId, messageId: RecordId): Promise<void> {
      try {
        await api.unpinMessage(conversationId, messageId);
      } catch {
        return;
      }
      await reloadPins(conversationId);
    },

    async vote(conversationId: RecordId, pollId: RecordId, optionIndex: number): Promise<void> {
      try {
        const poll = await api.votePoll(pollId, optionIndex);
        if (isOpen(conversationId)) state().replacePoll(poll);
      } catch {
        toast('error', 'Oy kullanılamadı.');
      }
    },

    async copyMessage(content: string): Promise<void> {
      await copyAndSay(copy, content, toast, { kind: 'info', text: 'Mesaj panoya kopyalandı.' });
    },

    async remind(conversationId: RecordId, message: MessageRecord): Promise<void> {
      try {
        await api.createReminder(message.id, conversationId, 30, message.content);
        toast('success', '⏰ 30 dakika sonraya hatırlatıcı kuruldu! (Gelen Kutusunda görünür)');
      } catch (error) {
        state().showFailure(error, 'Hatırlatıcı kurulamadı.');
      }
    },

    translate(message: MessageRecord): void {
      state().toggleTranslation(message.id, translatePhrases(message.content));
    },

    async saveEdit(conversationId: RecordId, messageId: RecordId, text: string): Promise<void> {
      const trimmed = text.trim();
      if (trimmed === '') {
        state().setEditing(null);
        return;
      }
      try {
        await api.editMessage(messageId, trimmed);
      } catch {
        toast('error', 'Mesaj düzenlenemedi.');
        return;
      }
      state().updateMessageContent(conversationId, messageId, trimmed);
      if (state().editing?.messageId === messageId) state().setEditing(null);
    },

    async deleteMessage(conversationId: RecordId, messageId: RecordId): Promise<void> {
      try {
        await api.deleteMessage(messageId);
      } catch {
        toast('error', 'Mesaj silinemedi.');
        return;
      }
      state().removeMessage(conversationId, messageId);
    },

    async forward(source: MessageRecord, target: ConversationSummary): Promise<void> {
      if (!source.content) {
        state().setForwardSource(null);
        return;
      }
      const name = forwardTargetName(target, state().user?.id);
      try {
        const sent = await api.sendMessage(target.id, forwardedMessageBody(source.sender_display_name, source.content));
        if (isOpen(target.id)) state().appendMessage(target.id, sent);
      } catch {
        toast('error', 'Mesaj iletilemedi.');
        return;
      }
      state().setForwardSource(null);
      toast('success', `Mesaj "${name}" sohbetine iletildi!`);
    },
  };
}

export function forwardTargetName(conversation: ConversationSummary, selfId: RecordId | undefined): string {
  return conversationName(conversation, selfId, { ...CONVERSATION_LIST_FALLBACKS, untitledGroup: 'Grup' });
}

/** Saves the loaded messages as a text file; nothing for an empty conversation. */
export function exportConversation(messages: MessageRecord[], channelName: string | null, doc: Document = document): boolean {
  if (messages.length === 0) return false;
  const url = URL.createObjectURL(new Blob([exportConversationText(messages)], { type: 'text/plain;charset=utf-8' }));
  try {
    saveObjectUrl(url, exportFileName(channelName), doc);
  } finally {
    // Released once the download has taken the data; an engine that reads the address a moment later still finds it.
    setTimeout(() => URL.revokeObjectURL(url), 1_000);
  }
  return true;
}

export type ConversationActions = ReturnType<typeof createConversationActions>;
