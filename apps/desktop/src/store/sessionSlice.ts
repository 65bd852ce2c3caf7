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
  /**
   * A record of the signed-in account asked for again replaces the one held; answers whether it did.
   * A record of another account, or one that arrives once nobody is signed in, answers a request
   * made before an account switch or a sign-out: it is dropped, so the screen never shows one
   * account over another's session, nor a signed-out account as signed in.
   */
  refreshUser(user: UserRecord): boolean;
  /** Sign-out, account deletion, a terminated session: everything of the account goes. */
  resetAll(): void;
}

export const createSessionSlice: StateCreator<ClientState, [], [], SessionSlice> = (set, get) => ({
  user: null,

  setUser: (user) => set({ user }),

  refreshUser: (user) => {
    if (get().user?.id !== user.id) return false;
    set({ user });
    return true;
  },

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
