import type { Track } from 'livekit-client';
import type { StateCreator } from 'zustand/vanilla';
import type { RecordId, TokenMeta } from '../api/records';
import type { EntranceSoundId } from '../media/ToneSynthSounds';
import type { ClientState } from './storeTypes';

// The join sounds are the tone synthesizer's; the store keeps the chosen id.
export type { EntranceSoundId };

export interface RemoteMember {
  identity: string;
  name: string;
  isSpeaking: boolean;
  volumePercent: number;
}

export interface SharedVideo {
  participantIdentity: string;
  participantName: string;
  track: Track;
  isLocal: boolean;
}

/** The voice connection and the user's voice settings. */
export interface VoiceState {
  connected: boolean;
  roomLabel: string;
  /** The room a join is under way to, by the name it is shown with; null while none is. */
  joiningLabel: string | null;
  channelId: RecordId | null;
  conversationId: RecordId | null;
  muted: boolean;
  deafened: boolean;
  cameraEnabled: boolean;
  streaming: boolean;
  streamResolution: string | null;
  pttEnabled: boolean;
  pttKey: string;
  pttPressed: boolean;
  aiKeyboardFilter: boolean;
  entranceSound: EntranceSoundId | (string & {});
  selectedInputDevice: string;
  selectedOutputDevice: string;
  tokenMeta: TokenMeta | null;
  remoteMembers: RemoteMember[];
  screenShares: SharedVideo[];
  cameras: SharedVideo[];
}

/** A call this user is ringing: the ringing overlay shows while it is set. */
export interface OutgoingCall {
  conversationId: RecordId;
  targetLabel: string;
  video: boolean;
}

/** A call ringing for this user: the incoming-call dialog shows while it is set. */
export interface IncomingCall {
  conversationId: RecordId;
  callerId: RecordId;
  callerName: string;
  callerAvatar: string | null;
  video: boolean;
}

export interface VoiceSlice {
  voice: VoiceState;
  outgoingCall: OutgoingCall | null;
  incomingCall: IncomingCall | null;
  patchVoice(patch: Partial<VoiceState>): void;
  setOutgoingCall(call: OutgoingCall | null): void;
  setIncomingCall(call: IncomingCall | null): void;
}

export const DEFAULT_VOICE_STATE: Readonly<VoiceState> = Object.freeze({
  connected: false,
  roomLabel: '',
  joiningLabel: null,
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

/** The voice state of a signed-out store; fresh arrays, so no two stores share them. */
export function freshVoiceState(): Pick<VoiceSlice, 'voice' | 'outgoingCall' | 'incomingCall'> {
  return {
    voice: { ...DEFAULT_VOICE_STATE, remoteMembers: [], screenShares: [], cameras: [] },
    outgoingCall: null,
    incomingCall: null,
  };
}

export const createVoiceSlice: StateCreator<ClientState, [], [], VoiceSlice> = (set) => ({
  ...freshVoiceState(),
  patchVoice: (patch) => set((state) => ({ voice: { ...state.voice, ...patch } })),
  setOutgoingCall: (outgoingCall) => set({ outgoingCall }),
  setIncomingCall: (incomingCall) => set({ incomingCall }),
});
