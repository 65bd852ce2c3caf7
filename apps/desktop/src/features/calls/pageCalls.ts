// The call actions wired to the page's single instances.

import { serviceEndpoints } from '../../api/endpoints';
import { gatewayClient, gatewaySubscriptions } from '../../gateway';
import { mediaRoomEngine } from '../../media/MediaRoomEngine';
import { toneSynth } from '../../media/ToneSynth';
import { clientStore } from '../../store';
import { createCallActions } from './callActions';

export const callActions = createCallActions({
  store: clientStore,
  api: serviceEndpoints,
  engine: mediaRoomEngine,
  tones: toneSynth,
  gateway: {
    sendVoiceState: (fields) => gatewayClient.sendVoiceState(fields),
    sendCallSignal: (fields) => gatewayClient.sendCallSignal(fields),
    sendRoomCollab: (roomId, kind, payload) => gatewayClient.sendRoomCollab(roomId, kind, payload),
    subscribe: gatewaySubscriptions.subscribe,
  },
  setTimer: (run, ms) => setTimeout(run, ms),
  clearTimer: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
});

export const {
  joinVoiceChannel,
  leaveVoice,
  startDmCall,
  toggleMute,
  toggleDeafen,
  toggleCamera,
  toggleScreenShare,
  pushToTalk,
} = callActions;
