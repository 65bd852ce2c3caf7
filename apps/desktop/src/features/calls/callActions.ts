// Stand-ins for the voice-room and call operations, with the signatures the shell, the sidebar, the
// palette, the tray and sign-out call. They change nothing yet.

import type { RecordId } from '../../api/records';

export async function joinVoiceChannel(_channelId: RecordId, _channelName: string): Promise<void> {}

export async function leaveVoice(): Promise<void> {}

export async function startDmCall(_conversationId: RecordId, _label: string, _video = false): Promise<void> {}

export async function toggleMute(): Promise<void> {}

export async function toggleDeafen(): Promise<void> {}

export async function toggleCamera(): Promise<void> {}
