// What other areas may import from calls: the voice-room and call operations and the call overlays.
export {
  joinVoiceChannel,
  leaveVoice,
  startDmCall,
  toggleMute,
  toggleDeafen,
  toggleCamera,
  toggleScreenShare,
  pushToTalk,
} from './pageCalls';
export { CallOverlays } from './CallOverlays';
export { CallActionsContext, useCallActions, useCallStore } from './callsContext';
export type { CallActions } from './callActions';
