// Soundboard pads: heard at once by the presser and by everyone else in the same room.

import type { GatewayEvent } from '../../gateway/gatewayMessages';
import type { VoiceState } from '../../store';
import type { CallActions } from '../calls';
import { parseSoundboardPad, voiceRoomId, type SoundboardPad } from './roomCollab';

/** The room a pad belongs to; none outside a room. */
const roomOf = (voice: VoiceState) => (voice.connected ? voiceRoomId(voice, '') || null : null);

export function pressPad(actions: Pick<CallActions, 'playSoundboardPad' | 'sendRoomCollab'>, voice: VoiceState, pad: SoundboardPad): void {
  const room = roomOf(voice);
  // Without a room there is nobody to hear it, so nothing is sent.
  if (!room) return;
  actions.playSoundboardPad(pad);
  actions.sendRoomCollab(room, 'soundboard', { pad });
}

/** A received pad plays only when it was pressed in the room this user is in. */
export function soundboardPadFor(voice: VoiceState, event: GatewayEvent): SoundboardPad | null {
  if (event.type !== 'room.collab' || event.kind !== 'soundboard') return null;
  const room = roomOf(voice);
  if (!room || event.room_id !== room) return null;
  return parseSoundboardPad(event.payload);
}
