// Module-level sending: typed text, files, voice notes, polls, scheduled messages and what the
// composer's tools hand over. Every send keeps the conversation and reply target of the moment
// of the action, whatever opens while it runs.

import {
  editedImageMessageBody,
  fileMessageBody,
  savedStickerMessageBody,
  textMessageBody,
  voiceNoteMessageBody,
  VOICE_NOTE_FILE_NAME,
  type ServiceEndpoints,
} from '../../api/endpoints';
import { failureText } from '../../api/apiError';
import type { MessageRecord, RecordId } from '../../api/records';
import type { ClientStoreApi } from '../../store';
import { pollDraft, restoredDraft, scheduleInstant, stickerTitleOf, typingNoticeDue } from './composerLogic';

export interface ComposerDeps {
  api: Pick<
    ServiceEndpoints,
    'sendMessage' | 'sendTyping' | 'uploadMedia' | 'createSticker' | 'createPoll' | 'scheduleMessage' | 'listStickers'
  >;
  store: ClientStoreApi;
  now: () => number;
  /** Changes a conversation's kept draft for the account; answers whether it was kept. */
  keepDraft: (userId: RecordId, conversationId: RecordId, update: (draft: string) => string) => boolean;
  /** Keeps a text being sent for the account until released, should the page die meanwhile. */
  holdSending: (userId: RecordId, conversationId: RecordId, text: string) => () => void;
  /** A fresh idempotency key for a send. */
  newKey: () => string;
}

/**
 * A text given back after a failed send, which the service may have stored all the same (its answer
 * lost on the way): sent again unchanged it carries the same key, so the service answers the first
 * answer instead of storing a second copy.
 */
interface GivenBack {
  authorId: RecordId;
  /** As typed, and as sent (with the silent prefix, when it had one). */
  text: string;
  content: string;
  /** The whole body as sent, so only the same request reuses the key. */
  body: string;
  key: string;
  /** The author's messages of that text known when it failed: a new one is this send, stored. */
  knownIds: Set<RecordId>;
}

/** A send that failed, when the service gave no words of its own. */
const SEND_FAILED_TEXT = 'Mesaj gönderilemedi.';

/** Told after a failed send whose text waits as another conversation's draft. */
export const KEPT_ELSEWHERE = 'Yazdığın metin o sohbette taslak olarak saklandı.';
/** The same, when the user has switched to another account since: the text waits in the one that wrote it. */
export const keptForAccount = (username: string) => `Yazdığın metin @${username} hesabında o sohbette taslak olarak saklandı.`;

export function createComposerActions(deps: ComposerDeps) {
  const { api, store, now } = deps;
  const state = () => store.getState();
  const toast = (kind: 'success' | 'error' | 'info', text: string) => state().showToast(kind, text);
  let lastTypingNoticeAt: number | null = null;
  let typingNoticeRunning = false;
  const givenBack = new Map<RecordId, GivenBack>();
  let stopWatching: (() => void) | null = null;

  const ownCopies = (messages: MessageRecord[] | undefined, back: Pick<GivenBack, 'authorId' | 'content'>) =>
    (messages ?? []).filter((m) => m.sender_id === back.authorId && m.content === back.content);

  const knownCopies = (conversationId: RecordId, back: Pick<GivenBack, 'authorId' | 'content'>) =>
    new Set(ownCopies(state().messagesByConv[conversationId], back).map((m) => m.id));

  /** Whether a copy of the text arrived that was not there when it was sent. */
  const storedSince = (conversationId: RecordId, back: GivenBack) =>
    ownCopies(state().messagesByConv[conversationId], back).some((m) => !back.knownIds.has(m.id));

  /** The text, with the line feed that joined it, taken back out of a draft it was put in front of. */
  const withoutGivenBack = (draft: string, content: string) =>
    draft === content ? '' : draft.startsWith(`${content}\n`) ? draft.slice(content.length + 1) : draft;

  /**
   * A given-back text that the service shows to be stored (its row arrived after all) was no
   * failure: it leaves the composer, and the failure's words go with it.
   */
  function clearStored(): void {
    for (const [conversationId, back] of givenBack) {
      if (!storedSince(conversationId, back)) continue;
      givenBack.delete(conversationId);
      const s = state();
      if (s.user?.id === back.authorId && s.activeConversationId === conversationId) {
        s.setDraft(withoutGivenBack(s.draft, back.text));
      } else {
        deps.keepDraft(back.authorId, conversationId, (kept) => withoutGivenBack(kept, back.text));
      }
      if (state().toast?.text === SEND_FAILED_TEXT) state().clearToast();
    }
    if (givenBack.size === 0) {
      stopWatching?.();
      stopWatching = null;
    }
  }

  function remember(conversationId: RecordId, back: GivenBack): void {
    givenBack.set(conversationId, back);
    stopWatching ??= store.subscribe((next, previous) => {
      if (next.messagesByConv !== previous.messagesByConv) clearStored();
    });
  }

  async function send(conversationId: RecordId, body: Parameters<ComposerDeps['api']['sendMessage']>[1], key = deps.newKey()) {
    const sent = await api.sendMessage(conversationId, body, key);
    // The answer joins the conversation it was sent to, open or not; the gateway echo is dropped by id.
    state().appendMessage(conversationId, sent);
    return sent;
  }

  return {
    /** The store these actions change; the composer's components read the same one. */
    store,
    /** The user's own stickers for the sticker tab. */
    listStickers: () => api.listStickers(),

    /**
     * Called on every change of the text; one notice per 3 s across all conversations, and none while
     * the last one is unanswered: on a slow service the notices of someone who keeps typing would
     * otherwise hold the engine's few connections to it, and the send they type for would wait its turn.
     */
    noteTyping(conversationId: RecordId | null): void {
      if (!conversationId || typingNoticeRunning) return;
      const at = now();
      if (!typingNoticeDue(at, lastTypingNoticeAt)) return;
      lastTypingNoticeAt = at;
      typingNoticeRunning = true;
      api
        .sendTyping(conversationId)
        .catch(() => undefined)
        .finally(() => {
          typingNoticeRunning = false;
        });
    },

    async sendDraft(): Promise<void> {
      const s = state();
      const conversationId = s.activeConversationId;
      const text = s.draft.trim();
      if (!conversationId || text === '' || s.uploadBusy) return;
      const replyTarget = s.replyTarget;
      const author = s.user;
      const body = textMessageBody(text, { silent: s.silentSending, replyTo: replyTarget?.id });
      const bodyText = JSON.stringify(body);
      const earlier = givenBack.get(conversationId);
      const key = earlier && earlier.authorId === author?.id && earlier.body === bodyText ? earlier.key : deps.newKey();
      givenBack.delete(conversationId);
      const back = author && {
        authorId: author.id,
        text,
        content: body.content,
        body: bodyText,
        key,
        knownIds: knownCopies(conversationId, { authorId: author.id, content: body.content }),
      };
      // Kept before the composer empties, until the service confirms or the text comes back.
      const release = author ? deps.holdSending(author.id, conversationId, text) : () => undefined;
      s.setDraft('');
      s.closeEmojiPicker();
      s.setGifPanelOpen(false);
      try {
        await send(conversationId, body, key);
        if (state().replyTarget?.id === replyTarget?.id) state().setReplyTarget(null);
      } catch (error) {
        // The service stored it and its row arrived, only the answer was lost: no failure at all.
        if (back && storedSince(conversationId, back)) {
          if (state().replyTarget?.id === replyTarget?.id) state().setReplyTarget(null);
          return;
        }
        if (back) remember(conversationId, back);
        // The text comes back only where it was written, in front of anything typed since: in the
        // composer while that conversation is open to the same account, otherwise as the writer's
        // kept draft, shown when it opens.
        if (state().activeConversationId === conversationId && state().user?.id === author?.id) {
          state().setDraft(restoredDraft(text, state().draft));
          state().showFailure(error, SEND_FAILED_TEXT);
        } else if (author && deps.keepDraft(author.id, conversationId, (kept) => restoredDraft(text, kept))) {
          // Signed out meanwhile: the session's end says why, and the text waits for the next sign-in.
          const signedIn = state().user;
          if (!signedIn) return;
          const reason = failureText(error, SEND_FAILED_TEXT);
          const where = signedIn.id === author.id ? KEPT_ELSEWHERE : keptForAccount(author.username);
          state().showToast('error', `${/[.!?]$/.test(reason) ? reason : `${reason}.`} ${where}`);
        } else {
          state().showFailure(error, SEND_FAILED_TEXT);
        }
      } finally {
        release();
      }
    },

    /** A chosen, pasted or dropped file: images go through the studio, anything else is sent at once. */
    async takeFile(file: File): Promise<void> {
      const s = state();
      if (file.type.startsWith('image/')) {
        s.setStudioFile(file);
        return;
      }
      const conversationId = s.activeConversationId;
      if (!conversationId) return;
      const replyTo = s.replyTarget?.id ?? null;
      s.setUploadBusy(true);
      try {
        const upload = await api.uploadMedia(file, file.name);
        await send(conversationId, fileMessageBody(file.name, upload.id, replyTo));
        if (replyTo !== null && state().replyTarget?.id === replyTo) state().setReplyTarget(null);
      } catch (error) {
        state().showFailure(error, 'Dosya yüklenemedi.');
      } finally {
        state().setUploadBusy(false);
      }
    },

    async sendVoiceNote(conversationId: RecordId, recording: Blob, durationMs: number): Promise<void> {
      if (recording.size === 0) return;
      state().setUploadBusy(true);
      try {
        const upload = await api.uploadMedia(recording, VOICE_NOTE_FILE_NAME, durationMs);
        await send(conversationId, voiceNoteMessageBody(upload.id));
      } catch (error) {
        state().showFailure(error, 'Sesli not gönderilemedi.');
      } finally {
        state().setUploadBusy(false);
      }
    },

    /** Answers whether the form may close and reset. */
    async createPoll(conversationId: RecordId, question: string, options: string[]): Promise<boolean> {
      const draft = pollDraft(question, options);
      if (!draft) {
        toast('error', 'Anket sorusu ve en az 2 seçenek girin.');
        return false;
      }
      try {
        const poll = await api.createPoll(conversationId, draft.question, draft.options);
        if (state().activeConversationId === conversationId) state().pollCreated(poll);
      } catch (error) {
        state().showFailure(error, 'Anket oluşturulamadı.');
        return false;
      }
      toast('success', 'Canlı anket sohbete gönderildi!');
      return true;
    },

    /** Answers whether the panel may close and reset. */
    async schedule(conversationId: RecordId, localTime: string): Promise<boolean> {
      const text = state().draft.trim();
      if (text === '') {
        toast('info', 'Önce mesaj kutusuna planlamak istediğiniz mesajı yazın.');
        return false;
      }
      const sendAt = scheduleInstant(localTime);
      if (!sendAt) {
        toast('info', 'Lütfen mesajın gönderileceği tarih ve saati seçin.');
        return false;
      }
      try {
        await api.scheduleMessage(conversationId, text, sendAt);
      } catch (error) {
        state().showFailure(error, 'Zamanlanmış mesaj oluşturulamadı.');
        return false;
      }
      if (state().draft.trim() === text) state().setDraft('');
      toast('success', 'Zamanlanmış mesaj planlandı! Zamanı geldiğinde otomatik gönderilecek.');
      return true;
    },

    /** The studio's result; a failure is thrown back so the studio stays open. */
    async submitEditedFile(conversationId: RecordId, blob: Blob, fileName: string, saveAsSticker: boolean): Promise<void> {
      try {
        const upload = await api.uploadMedia(blob, fileName);
        if (saveAsSticker) {
          // The picture still goes out; the user only hears that the collection did not take it.
          await api.createSticker(stickerTitleOf(fileName), upload.download_url).catch((error: unknown) => {
            state().showFailure(error, 'Çıkartma kaydedilemedi.');
          });
        }
        await send(conversationId, editedImageMessageBody(fileName, upload.id, saveAsSticker));
      } catch (error) {
        state().showFailure(error, 'Görsel gönderilemedi.');
        throw error;
      }
    },

    async sendQuickReaction(conversationId: RecordId, text: string): Promise<void> {
      try {
        await send(conversationId, textMessageBody(text));
      } catch (error) {
        state().showFailure(error, 'Tepki gönderilemedi.');
      }
    },

    async sendSavedSticker(conversationId: RecordId, mediaUrl: string, title: string): Promise<void> {
      try {
        await send(conversationId, savedStickerMessageBody(title, mediaUrl));
      } catch (error) {
        state().showFailure(error, 'Çıkartma gönderilemedi.');
      }
    },
  };
}

export type ComposerActions = ReturnType<typeof createComposerActions>;
