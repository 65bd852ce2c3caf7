import type { StateCreator } from 'zustand/vanilla';
import type { ChannelRecord, PresenceStatus, RecordId, VoiceParticipant } from '../api/records';
import type { ClientData, ClientState, NavigationActions, VoiceStateEvent } from './storeTypes';

type AccountNavigation = Pick<
  ClientData,
  'activeServerId' | 'activeConversationId' | 'activeChannelName' | 'conversations' | 'servers' | 'activeServerDetail' | 'friends' | 'modal'
>;

type NavigationSlice = AccountNavigation & Pick<ClientData, 'toast'> & NavigationActions;

/** Where a signed-out store stands: nothing open, nothing listed. The toast is left out on purpose,
 *  so a message shown while signing out outlives the reset. */
export function freshNavigationState(): AccountNavigation {
  return {
    activeServerId: null,
    activeConversationId: null,
    activeChannelName: null,
    conversations: [],
    servers: [],
    activeServerDetail: null,
    friends: [],
    modal: null,
  };
}

/** Maps only the matching items, keeping the array itself when none matches. */
function mapMatching<T>(list: T[], matches: (item: T) => boolean, change: (item: T) => T): T[] {
  let next: T[] | null = null;
  list.forEach((item, i) => {
    if (!matches(item)) return;
    next ??= list.slice();
    next[i] = change(item);
  });
  return next ?? list;
}

function membersWithPresence<T extends { user_id: RecordId; presence: PresenceStatus }>(
  members: T[],
  userId: RecordId,
  status: PresenceStatus,
): T[] {
  return mapMatching(
    members,
    (m) => m.user_id === userId,
    (m) => ({ ...m, presence: status }),
  );
}

// A user sits in at most one voice channel of the open server, at the end of its list.
function movedVoiceChannel(channel: ChannelRecord, event: VoiceStateEvent): ChannelRecord {
  if (channel.kind !== 'voice') return channel;
  const participants = (channel.voice_participants ?? []).filter((p) => p.user_id !== event.user_id);
  if (channel.id === event.channel_id && !event.leave) {
    const entry: VoiceParticipant = {
      user_id: event.user_id,
      channel_id: event.channel_id,
      muted: event.muted,
      deafened: event.deafened,
      streaming: event.streaming,
      stream_resolution: event.stream_resolution ?? null,
    };
    participants.push(entry);
  }
  return { ...channel, voice_participants: participants };
}

export const createNavigationSlice: StateCreator<ClientState, [], [], NavigationSlice> = (set) => ({
  ...freshNavigationState(),
  toast: null,

  setActiveServer: (id, detail) =>
    set((state) => ({
      activeServerId: id,
      activeServerDetail: detail !== undefined ? detail : id !== null ? state.activeServerDetail : null,
    })),

  setActiveConversation: (id, channelName = null) =>
    set({ activeConversationId: id, activeChannelName: channelName }),

  setConversations: (conversations) => set({ conversations }),
  setServers: (servers) => set({ servers }),
  setActiveServerDetail: (activeServerDetail) => set({ activeServerDetail }),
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

  applyVoiceStateEvent: (event) =>
    set((state) => {
      const detail = state.activeServerDetail;
      if (!detail) return state;
      return { activeServerDetail: { ...detail, channels: detail.channels.map((c) => movedVoiceChannel(c, event)) } };
    }),

  setModal: (modal) => set({ modal }),
  showToast: (kind, text) => set({ toast: { kind, text } }),
  clearToast: () => set({ toast: null }),
});
