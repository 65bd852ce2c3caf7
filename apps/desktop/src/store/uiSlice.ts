import type { StateCreator } from 'zustand/vanilla';
import { failureText } from '../api/apiError';
import type { RecordId } from '../api/records';
import type { ClientState } from './storeTypes';

export interface UserCardModal {
  type: 'user-card';
  userId: RecordId;
  username: string;
  displayName: string;
  avatarUrl: string | null;
}

export interface ReportModal {
  type: 'report';
  targetType: string;
  targetId: RecordId;
  label: string;
}

export type ModalId =
  | 'command-palette'
  | 'settings'
  | 'market'
  | 'gamer-hub'
  | 'status-picker'
  | 'discovery'
  | 'quests'
  | 'support'
  | 'inbox'
  | 'server-security'
  | 'create-group'
  | 'server-roles'
  | 'friends'
  | 'create-server'
  | 'moderation'
  | (string & {});

/** One dialog at a time: a modal id, a dialog with its own data, or none. */
export type ModalValue = ModalId | UserCardModal | ReportModal | null;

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
  showToast: (kind, text) => set({ toast: { kind, text } }),
  showFailure: (error, fallback) => set({ toast: { kind: 'error', text: failureText(error, fallback) } }),
  clearToast: () => set({ toast: null }),
  setNotice: (notice) => set({ notice }),
  setRightPanelOpen: (rightPanelOpen) => set({ rightPanelOpen }),
});
