// A voice record for this area's tests.
import { DEFAULT_VOICE_STATE, type VoiceState } from '../store';

export const DEFAULT_STATE: VoiceState = { ...DEFAULT_VOICE_STATE, remoteMembers: [], screenShares: [], cameras: [] };
