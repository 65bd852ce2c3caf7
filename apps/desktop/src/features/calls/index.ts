// What other areas may import from calls: the voice-room and call operations and the call overlays.
// Until the media room is wired, these are stand-ins with the final signatures.
export { joinVoiceChannel, leaveVoice, startDmCall, toggleMute, toggleDeafen, toggleCamera } from './callActions';
export { CallOverlays } from './CallOverlays';
