// The media-server client library is the largest script of the interface, and only a room needs it:
// it is loaded on the first join instead of at start, so the sign-in screen neither parses nor
// evaluates it. The microphone test does not need it at all.
//
// The room engine imports the library's values from here; they are live bindings that are filled
// in once `loadMediaLibrary` has resolved, so the engine awaits that before it makes a room.

import type * as Library from 'livekit-client';

export type {
  AudioCaptureOptions,
  LocalTrackPublication,
  Participant,
  RemoteParticipant,
  RemoteTrack,
  RemoteTrackPublication,
  RoomOptions,
} from 'livekit-client';

export type LocalAudioTrack = Library.LocalAudioTrack;
export type Room = Library.Room;
export type Track = Library.Track;
export type DisconnectReason = Library.DisconnectReason;

export let AudioPresets: typeof Library.AudioPresets;
export let ConnectionState: typeof Library.ConnectionState;
export let DisconnectReason: typeof Library.DisconnectReason;
export let LocalAudioTrack: typeof Library.LocalAudioTrack;
export let Room: typeof Library.Room;
export let RoomEvent: typeof Library.RoomEvent;
export let Track: typeof Library.Track;

let loading: Promise<void> | null = null;

/** Loads the library once; a load that failed (a missing script) is tried again next time. */
export function loadMediaLibrary(): Promise<void> {
  loading ??= import('./mediaLibraryValues').then(
    (library) => {
      ({ AudioPresets, ConnectionState, DisconnectReason, LocalAudioTrack, Room, RoomEvent, Track } = library);
    },
    (error: unknown) => {
      loading = null;
      throw error;
    },
  );
  return loading;
}
