import type { StateCreator } from 'zustand/vanilla';
import type { UserRecord } from '../api/records';
import { freshConversationsState } from './conversationsSlice';
import { freshConversationView } from './conversationViewSlice';
import { freshFriendsState } from './friendsSlice';
import { freshServersState } from './serversSlice';
import type { ClientState } from './storeTypes';
import { freshVoiceState } from './voiceSlice';

export interface SessionSlice {
  user: UserRecord | null;
  setUser(user: UserRecord | null): void;
  /** Sign-out, account deletion, a terminated session: everything of the account goes. */
  resetAll(): void;
}

export const createSessionSlice: StateCreator<ClientState, [], [], SessionSlice> = (set) => ({
  user: null,

  setUser: (user) => set({ user }),

  // What belongs to the device (preferences, game mode, telemetry, the cosmetics directory) and the
  // last toast stay, so a message shown while signing out outlives the reset.
  resetAll: () =>
    set({
      user: null,
      ...freshVoiceState(),
      ...freshConversationsState(),
      ...freshConversationView(),
      ...freshServersState(),
      ...freshFriendsState(),
      modal: null,
      notice: null,
    }),
});
