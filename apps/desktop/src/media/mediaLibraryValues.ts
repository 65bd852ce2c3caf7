// The media library's values that the room engine uses, and only those: loaded whole by a dynamic
// import, the library could not leave out what nobody uses. The build puts this module into the
// media library's own script.
export { AudioPresets, ConnectionState, DisconnectReason, LocalAudioTrack, Room, RoomEvent, Track } from 'livekit-client';
