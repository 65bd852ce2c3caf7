import type { StateCreator } from 'zustand/vanilla';
import { failureText } from '../api/apiError';
import type { RecordId } from '../api/records';
import type { ClientState } from './storeTypes';
import { announcedText } from '../lib/boundedText';

/**
 * Every dialog the modal router can show, by id, with what the store holds while it is open: null
 * for a dialog opened by its id alone, or the dialog's data object, whose `type` is the id. The map
 * starts empty here; each area adds its own ids in its modals file (declaration merging), so an id
 * nobody declared, or data of the wrong shape, does not compile.
 */
// eslint-disable-next-line @typescript-eslint/no-empty-object-type -- filled by the areas' declarations
export interface ModalMap {}

/** The store's value that opens the dialog of id `K`: the id itself, or the dialog's data object. */
export type ModalOf<K extends keyof ModalMap> = K extends keyof ModalMap ? (ModalMap[K] extends null ? K : ModalMap[K]) : never;

/** The ids of dialogs opened by their id alone. */
export type ModalId = { [K in keyof ModalMap]: ModalMap[K] extends null ? K : never }[keyof ModalMap];

/** One dialog at a time: a modal id, a dialog with its own data, or none. */
export type ModalValue = ModalOf<keyof ModalMap> | null;

export type ToastKind = 'success' | 'error' | 'info';

export interface Toast {
  kind: ToastKind;
  text: string;
}

/** The notice card in the top-right corner: a message from elsewhere, a friend event, an announcement. */
export interface ShellNotice {
  /** Unique per notice: a message id, or "friend-", "gift-", "upd-", "sys-" and the time in ms. */
  id: string;
  title: string;
  body: string;
  conversationId?: RecordId;
  openFriendsModal?: boolean;
}

export interface UiSlice {
  modal: ModalValue;
  toast: Toast | null;
  notice: ShellNotice | null;
  rightPanelOpen: boolean;
  setModal(modal: ModalValue): void;
  showToast(kind: ToastKind, text: string): void;
  /** An error toast for a failed action, in the words `failureText` gives it. */
  showFailure(error: unknown, fallback: string): void;
  clearToast(): void;
  setNotice(notice: ShellNotice | null): void;
  setRightPanelOpen(open: boolean): void;
}

export const createUiSlice: StateCreator<ClientState, [], [], UiSlice> = (set) => ({
  modal: null,
  toast: null,
  notice: null,
  rightPanelOpen: true,
  setModal: (modal) => set({ modal }),
  // Toasts and notices are read out whole by their live regions, and their words may come from the
  // service (a refusal's message, a name, an announcement): a few lines of them, never a megabyte.
  showToast: (kind, text) => set({ toast: { kind, text: announcedText(text) } }),
  showFailure: (error, fallback) => set({ toast: { kind: 'error', text: announcedText(failureText(error, fallback)) } }),
  clearToast: () => set({ toast: null }),
  setNotice: (notice) => set({ notice: notice && { ...notice, title: announcedText(notice.title), body: announcedText(notice.body) } }),
  setRightPanelOpen: (rightPanelOpen) => set({ rightPanelOpen }),
});
