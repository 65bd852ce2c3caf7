import type { StateCreator } from 'zustand/vanilla';
import type { ChannelRecord, RecordId, ServerDetail, ServerSummary, VoiceParticipant } from '../api/records';
import type { VoiceStateEvent } from '../gateway/gatewayMessages';
import type { ClientState } from './storeTypes';

// The store applies "voice.state" gateway payloads as they arrive.
export type { VoiceStateEvent };

export interface ServersSlice {
  servers: ServerSummary[];
  activeServerId: RecordId | null;
  activeServerDetail: ServerDetail | null;
  setServers(list: ServerSummary[]): void;
  setActiveServer(id: RecordId | null, detail?: ServerDetail | null): void;
  setActiveServerDetail(detail: ServerDetail | null): void;
  applyVoiceStateEvent(event: VoiceStateEvent): void;
}

export function freshServersState(): Pick<ServersSlice, 'servers' | 'activeServerId' | 'activeServerDetail'> {
  return { servers: [], activeServerId: null, activeServerDetail: null };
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

export const createServersSlice: StateCreator<ClientState, [], [], ServersSlice> = (set) => ({
  ...freshServersState(),

  setServers: (servers) => set({ servers }),

  setActiveServer: (id, detail) =>
    set((state) => ({
      activeServerId: id,
      activeServerDetail: detail !== undefined ? detail : id !== null ? state.activeServerDetail : null,
    })),

  setActiveServerDetail: (activeServerDetail) => set({ activeServerDetail }),

  applyVoiceStateEvent: (event) =>
    set((state) => {
      const detail = state.activeServerDetail;
      if (!detail) return state;
      return { activeServerDetail: { ...detail, channels: detail.channels.map((c) => movedVoiceChannel(c, event)) } };
    }),
});
