import type { StateCreator } from 'zustand/vanilla';
import type { FriendEntry, PresenceStatus, RecordId } from '../api/records';
import { mapMatching, membersWithPresence } from './listHelpers';
import type { ClientState } from './storeTypes';

export interface FriendsSlice {
  friends: FriendEntry[];
  setFriends(list: FriendEntry[]): void;
  /** A user's presence, wherever the user is listed: friends, conversation members, open server members. */
  applyPresenceUpdate(userId: RecordId, status: PresenceStatus): void;
}

export function freshFriendsState(): Pick<FriendsSlice, 'friends'> {
  return { friends: [] };
}

export const createFriendsSlice: StateCreator<ClientState, [], [], FriendsSlice> = (set) => ({
  ...freshFriendsState(),

  setFriends: (friends) => set({ friends }),

  applyPresenceUpdate: (userId, status) =>
    set((state) => {
      const friends = mapMatching(
        state.friends,
        (f) => f.peer_id === userId,
        (f) => ({ ...f, peer_presence: status }),
      );
      const conversations = mapMatching(
        state.conversations,
        (c) => c.members.some((m) => m.user_id === userId),
        (c) => ({ ...c, members: membersWithPresence(c.members, userId, status) }),
      );
      const detail = state.activeServerDetail;
      const activeServerDetail =
        detail && detail.members.some((m) => m.user_id === userId)
          ? { ...detail, members: membersWithPresence(detail.members, userId, status) }
          : detail;
      return { friends, conversations, activeServerDetail };
    }),
});
