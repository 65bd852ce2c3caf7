// What the conversation column keeps besides the store's messages: the composer's draft and
// panels, the reply, edit and forward targets, pins, polls and local translations. The parts
// tied to one conversation are cleared when another one opens.

import type { StateCreator } from 'zustand/vanilla';
import type { PinEntry, PollRecord } from '../api/endpoints';
import type { MessageRecord, RecordId } from '../api/records';
import { emptyIdMap, withEntry, withoutEntry, type IdMap } from './idMaps';
import type { ClientState } from './storeTypes';

export interface EmojiPickerState {
  open: boolean;
  setId: string;
  /** The message a chosen emoji reacts to; none when the picker serves the composer. */
  targetId: RecordId | null;
}

export interface ConversationViewData {
  draft: string;
  replyTarget: MessageRecord | null;
  editing: { messageId: RecordId; text: string } | null;
  forwardSource: MessageRecord | null;
  pins: PinEntry[];
  pinPanelOpen: boolean;
  polls: PollRecord[];
  /**
   * The poll the user just created here, shown where new messages appear (after the message that
   * was last then, none when there was none) rather than above the whole list, out of sight.
   */
  freshPoll: { id: RecordId; afterMessageId: RecordId | null } | null;
  translations: IdMap<string>;
  emojiPicker: EmojiPickerState;
  gifPanelOpen: boolean;
  pollFormOpen: boolean;
  schedulePanelOpen: boolean;
  /** An image waiting in the studio; it opens as soon as a conversation is open. */
  studioFile: File | null;
  silentSending: boolean;
  uploadBusy: boolean;
}

export interface ConversationViewActions {
  setDraft(text: string): void;
  setReplyTarget(message: MessageRecord | null): void;
  setEditing(editing: ConversationViewData['editing']): void;
  setForwardSource(message: MessageRecord | null): void;
  setPins(pins: PinEntry[]): void;
  setPinPanelOpen(open: boolean): void;
  setPolls(polls: PollRecord[]): void;
  /**
   * A poll the user created in the open conversation: at the head of the list (replacing one with
   * the same id), and shown as fresh.
   */
  pollCreated(poll: PollRecord): void;
  /** Replaces the poll of the same id in place. */
  replacePoll(poll: PollRecord): void;
  toggleTranslation(messageId: RecordId, text: string): void;
  openEmojiPicker(targetId: RecordId | null): void;
  toggleComposerEmojiPicker(): void;
  closeEmojiPicker(): void;
  selectEmojiSet(setId: string): void;
  setGifPanelOpen(open: boolean): void;
  setPollFormOpen(open: boolean): void;
  setSchedulePanelOpen(open: boolean): void;
  setStudioFile(file: File | null): void;
  setSilentSending(on: boolean): void;
  setUploadBusy(busy: boolean): void;
  /** Leaves what belongs to the previous conversation behind. */
  conversationSwitched(): void;
}

export type ConversationViewSlice = ConversationViewData & ConversationViewActions;

export function freshConversationView(): ConversationViewData {
  return {
    draft: '',
    replyTarget: null,
    editing: null,
    forwardSource: null,
    pins: [],
    pinPanelOpen: false,
    polls: [],
    freshPoll: null,
    translations: emptyIdMap(),
    emojiPicker: { open: false, setId: 'popular', targetId: null },
    gifPanelOpen: false,
    pollFormOpen: false,
    schedulePanelOpen: false,
    studioFile: null,
    silentSending: false,
    uploadBusy: false,
  };
}

/**
 * What a switch of conversation carries over: the composer's own state (its text, its open panels,
 * a waiting image, the silent mode, a running upload). Everything else of the view starts afresh,
 * so a field added to the view is left behind on a switch unless it is named here.
 */
const CARRIED_OVER_ON_SWITCH = ['draft', 'gifPanelOpen', 'schedulePanelOpen', 'studioFile', 'silentSending', 'uploadBusy'] as const;
type CarriedOver = (typeof CARRIED_OVER_ON_SWITCH)[number];

function leftBehindOnSwitch(): Omit<ConversationViewData, CarriedOver> {
  const fresh: Partial<ConversationViewData> = freshConversationView();
  for (const key of CARRIED_OVER_ON_SWITCH) delete fresh[key];
  return fresh as Omit<ConversationViewData, CarriedOver>;
}

export const createConversationViewSlice: StateCreator<ClientState, [], [], ConversationViewSlice> = (set) => ({
  ...freshConversationView(),
  setDraft: (draft) => set({ draft }),
  setReplyTarget: (replyTarget) => set({ replyTarget }),
  setEditing: (editing) => set({ editing }),
  setForwardSource: (forwardSource) => set({ forwardSource }),
  setPins: (pins) => set({ pins }),
  setPinPanelOpen: (pinPanelOpen) => set({ pinPanelOpen }),
  setPolls: (polls) => set({ polls }),
  pollCreated: (poll) =>
    set((s) => {
      const messages = s.activeConversationId ? s.messagesByConv[s.activeConversationId] : undefined;
      return {
        polls: [poll, ...s.polls.filter((p) => p.id !== poll.id)],
        freshPoll: { id: poll.id, afterMessageId: messages?.at(-1)?.id ?? null },
      };
    }),
  replacePoll: (poll) => set((s) => ({ polls: s.polls.map((p) => (p.id === poll.id ? poll : p)) })),
  toggleTranslation: (messageId, text) =>
    set((s) => ({
      translations: Object.hasOwn(s.translations, messageId)
        ? withoutEntry(s.translations, messageId)
        : withEntry(s.translations, messageId, text),
    })),
  openEmojiPicker: (targetId) => set((s) => ({ emojiPicker: { ...s.emojiPicker, open: true, targetId } })),
  toggleComposerEmojiPicker: () =>
    set((s) => ({
      emojiPicker: { ...s.emojiPicker, open: !(s.emojiPicker.open && s.emojiPicker.targetId === null), targetId: null },
    })),
  closeEmojiPicker: () => set((s) => ({ emojiPicker: { ...s.emojiPicker, open: false, targetId: null } })),
  selectEmojiSet: (setId) => set((s) => ({ emojiPicker: { ...s.emojiPicker, setId } })),
  setGifPanelOpen: (gifPanelOpen) => set({ gifPanelOpen }),
  setPollFormOpen: (pollFormOpen) => set({ pollFormOpen }),
  setSchedulePanelOpen: (schedulePanelOpen) => set({ schedulePanelOpen }),
  setStudioFile: (studioFile) => set({ studioFile }),
  setSilentSending: (silentSending) => set({ silentSending }),
  setUploadBusy: (uploadBusy) => set({ uploadBusy }),
  conversationSwitched: () => set((s) => ({ ...leftBehindOnSwitch(), emojiPicker: { ...s.emojiPicker, open: false, targetId: null } })),
});
