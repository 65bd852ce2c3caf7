import type { StateCreator } from 'zustand/vanilla';
import type { CosmeticsRecord } from '../api/records';
import { freshMessagesState } from './messagesSlice';
import { freshNavigationState } from './navigationSlice';
import type { ClientData, ClientState, PeopleActions, SessionActions, VoiceState } from './storeTypes';

export const DEFAULT_VOICE_STATE: Readonly<VoiceState> = Object.freeze({
  connected: false,
  roomLabel: '',
  channelId: null,
  conversationId: null,
  muted: false,
  deafened: false,
  cameraEnabled: false,
  streaming: false,
  streamResolution: null,
  pttEnabled: false,
  pttKey: 'Mouse4',
  pttPressed: false,
  aiKeyboardFilter: false,
  entranceSound: 'default',
  selectedInputDevice: '',
  selectedOutputDevice: '',
  tokenMeta: null,
  remoteMembers: [],
  screenShares: [],
  cameras: [],
});

function freshVoiceState(): VoiceState {
  return { ...DEFAULT_VOICE_STATE, remoteMembers: [], screenShares: [], cameras: [] };
}

type AccountSlice = Pick<ClientData, 'user' | 'cosmeticsByUser' | 'wsPingMs' | 'ramMb' | 'osName' | 'voice'> &
  PeopleActions &
  SessionActions;

export const createAccountSlice: StateCreator<ClientState, [], [], AccountSlice> = (set) => ({
  user: null,
  cosmeticsByUser: {},
  wsPingMs: null,
  ramMb: null,
  osName: 'Windows 11',
  voice: freshVoiceState(),

  setUser: (user) => set({ user }),

  setCosmeticsDirectory: (list) => {
    const cosmeticsByUser: Record<string, CosmeticsRecord> = {};
    for (const record of list) cosmeticsByUser[record.user_id] = record;
    set({ cosmeticsByUser });
  },

  upsertUserCosmetics: (record) =>
    set((state) => ({ cosmeticsByUser: { ...state.cosmeticsByUser, [record.user_id]: record } })),

  setTelemetry: (patch) => set(patch),

  patchVoice: (patch) => set((state) => ({ voice: { ...state.voice, ...patch } })),

  // Clears everything that belongs to the signed-in account; what belongs to the device (preferences,
  // game mode, telemetry, cosmetics directory) and the last toast stay.
  resetAll: () =>
    set({ user: null, voice: freshVoiceState(), ...freshNavigationState(), ...freshMessagesState() }),
});
