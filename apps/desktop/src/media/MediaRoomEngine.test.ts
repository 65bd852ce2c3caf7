import { describe, expect, it, vi } from 'vitest';
import { ConnectionState, DisconnectReason, RoomEvent, Track, type LocalAudioTrack, type Room } from 'livekit-client';
import type { TokenMeta } from '../api/records';
import { JoinSuperseded, MediaRoomEngine, RoomDropped, type MediaEnvironment, type RoomCallbacks } from './MediaRoomEngine';
import { RemoteAudioGraph } from './RemoteAudioGraph';
import type { CameraEncoding } from './mediaRoomRules';

const token: TokenMeta = {
  livekit_url: 'ws://media.test',
  token: 'lk_x.y',
  ice_servers: [],
  audio_profile: { echo_cancellation: true, noise_suppression: true, auto_gain_control: true, sample_rate_hz: 48000, dtx: true, red_fec: true, bitrate_bps: 64000 },
  video_limits: { max_height: 1080, max_fps: 60, max_bitrate_kbps: 6000, preferred_codecs: ['vp9'] },
};

/** What the room's own capture settings open the microphone with, as the library does on its own. */
const ROOM_DEFAULTS = 'room defaults';

/** The microphone track published closed: ended, so unmuting it alone would open it without the room's profile. */
class ClosedMicrophone {
  kind = 'audio';
  isMuted = false;
  mediaStreamTrack = { readyState: 'ended' as MediaStreamTrackState };
  mute = vi.fn(async () => {
    this.isMuted = true;
  });
  restartTrack = vi.fn(async (options: unknown) => {
    this.room.open(options);
    this.mediaStreamTrack.readyState = 'live';
  });
  constructor(private room: FakeRoom) {}
}

/** A room of the media library as far as the engine uses it. */
class FakeRoom {
  state = ConnectionState.Disconnected;
  remoteParticipants = new Map();
  handlers = new Map<string, ((...args: unknown[]) => void)[]>();
  published = new Map<string, { source: string; track: { kind: string; isMuted?: boolean; mediaStreamTrack?: { readyState: MediaStreamTrackState } } }>();
  mic: boolean[] = [];
  /** Each time the microphone device was opened, with what. */
  opened: unknown[] = [];
  switched: string[] = [];
  /** What opening the microphone throws, like a browser without (or refusing) one. */
  micFailure: (() => unknown) | null = null;
  /** Holds publishing a track until it opens; what publishing throws. */
  publishGate: Promise<void> = Promise.resolve();
  publishFailure: Error | null = null;
  open(options: unknown) {
    if (this.micFailure) throw this.micFailure();
    this.opened.push(options);
  }
  connect = vi.fn(async () => {
    await this.gate;
    this.state = ConnectionState.Connected;
  });
  disconnect = vi.fn(async () => {
    this.state = ConnectionState.Disconnected;
  });
  localParticipant = {
    identity: 'me',
    name: 'Ben',
    getTrackPublication: (source: string) => this.published.get(source),
    setMicrophoneEnabled: vi.fn(async (on: boolean) => {
      const published = this.published.get(Track.Source.Microphone);
      if (on && published?.track.mediaStreamTrack?.readyState === 'ended') {
        // The library reopens an ended track with what that track had, not the room's profile.
        this.open('the ended track\'s own');
        published.track.mediaStreamTrack.readyState = 'live';
      } else if (on && !published) {
        this.open(ROOM_DEFAULTS);
      }
      this.mic.push(on);
      if (published) published.track.isMuted = !on;
      else this.published.set(Track.Source.Microphone, { source: Track.Source.Microphone, track: { kind: 'audio', isMuted: !on } });
    }),
    publishTrack: vi.fn(async (track: ClosedMicrophone, options: { source: string }) => {
      const mutedWhenAsked = track.isMuted;
      await this.publishGate;
      if (this.publishFailure) throw this.publishFailure;
      const publication = { source: options.source, track, mutedWhenAsked };
      this.published.set(options.source, publication);
      return publication;
    }),
    setCameraEnabled: vi.fn(async (on: boolean) => {
      if (!on) return undefined;
      const publication = { source: Track.Source.Camera, track: { kind: 'video' } };
      this.published.set(Track.Source.Camera, publication);
      return publication;
    }),
    setScreenShareEnabled: vi.fn(async (on: boolean) => {
      if (!on) return undefined;
      const publication = { source: Track.Source.ScreenShare, track: { kind: 'video' } };
      this.published.set(Track.Source.ScreenShare, publication);
      return publication;
    }),
  };
  constructor(private gate: Promise<void> = Promise.resolve()) {}
  on(event: string, handler: (...args: unknown[]) => void) {
    this.handlers.set(event, [...(this.handlers.get(event) ?? []), handler]);
    return this;
  }
  removeAllListeners() {
    this.handlers.clear();
    return this;
  }
  emit(event: string, ...args: unknown[]) {
    for (const handler of this.handlers.get(event) ?? []) handler(...args);
  }
  getActiveDevice() {
    return this.switched.at(-1) ?? 'default';
  }
  async switchActiveDevice(_kind: string, id: string) {
    this.switched.push(id);
    return true;
  }
}

function setup(rooms: FakeRoom[], options: { camera?: CameraEncoding } = {}) {
  const closed: ClosedMicrophone[] = [];
  let current: FakeRoom | undefined;
  const deviceListeners: (() => void)[] = [];
  let devices: MediaDeviceInfo[] = [];
  const env: MediaEnvironment = {
    createRoom: () => (current = rooms.shift()) as unknown as Room,
    graph: () => ({ close() {}, setSink: async () => undefined, identities: () => [], setGain() {}, attach() {}, detach() {}, removeIdentity() {} }) as unknown as RemoteAudioGraph,
    mediaDevices: () =>
      ({
        enumerateDevices: async () => devices,
        addEventListener: (_: string, listener: () => void) => deviceListeners.push(listener),
      }) as unknown as MediaDevices,
    cameraEncoding: () => options.camera ?? { codecs: ['vp8', 'h264', 'vp9'], layersInOneStream: true },
    closedMicrophone: () => {
      const track = new ClosedMicrophone(current as FakeRoom);
      closed.push(track);
      return track as unknown as LocalAudioTrack;
    },
  };
  const callbacks: RoomCallbacks = {
    onParticipantsChanged: vi.fn(),
    onScreenSharesChanged: vi.fn(),
    onDisconnected: vi.fn(),
    onScreenShareEnded: vi.fn(),
    onMicrophoneUnavailable: vi.fn(),
  };
  return {
    engine: new MediaRoomEngine(env),
    callbacks,
    closed,
    plug(list: [string, MediaDeviceKind][]) {
      devices = list.map(([deviceId, kind]) => ({ deviceId, kind, label: deviceId, groupId: '', toJSON: () => ({}) }));
      for (const listener of deviceListeners) listener();
    },
  };
}

describe('media room engine', () => {
  it('a muted join never opens the microphone, and the push-to-talk key cannot open it either', async () => {
    const room = new FakeRoom();
    const { engine, callbacks } = setup([room]);
    await engine.join(token, callbacks, { pttMode: true, muted: true });
    engine.setPttActive(true);
    await engine.setMuted(true);
    expect(room.mic).toEqual([]);
    await engine.setMuted(false);
    engine.setPttActive(false);
    await vi.waitFor(() => expect(room.mic).toEqual([true, false]));
  });

  it('an unmuted join outside push-to-talk opens the microphone', async () => {
    const room = new FakeRoom();
    const { engine, callbacks } = setup([room]);
    await engine.join(token, callbacks, { pttMode: false });
    expect(room.mic).toEqual([true]);
  });

  describe('the microphone closed on joining', () => {
    /** The room's audio profile on the default device: what the first press must open. */
    const profile = { deviceId: 'default', echoCancellation: true, noiseSuppression: true, autoGainControl: true, sampleRate: 48000 };
    const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

    it.each([
      ['push-to-talk', { pttMode: true, muted: false }, true],
      ['push-to-talk, muted', { pttMode: true, muted: true }, true],
      ['open microphone, muted', { pttMode: false, muted: true }, false],
      ['open microphone', { pttMode: false, muted: false }, false],
    ])('%s: a closed microphone track is published muted only in push-to-talk mode, and nothing is opened', async (_name, options, prepared) => {
      const room = new FakeRoom();
      const { engine, callbacks, closed } = setup([room]);
      await engine.join(token, callbacks, options);
      await settle();
      if (prepared) {
        expect(room.localParticipant.publishTrack).toHaveBeenCalledTimes(1);
        expect(room.localParticipant.publishTrack).toHaveBeenCalledWith(closed[0], { source: Track.Source.Microphone });
        expect(room.published.get(Track.Source.Microphone)).toMatchObject({ mutedWhenAsked: true });
        expect(room.opened).toEqual([]);
        expect(room.mic).toEqual([]);
      } else {
        expect(room.localParticipant.publishTrack).not.toHaveBeenCalled();
        expect(room.opened).toEqual(options.muted ? [] : [ROOM_DEFAULTS]);
      }
    });

    it("the first press opens the microphone into the prepared track with the room's profile, without publishing again", async () => {
      const room = new FakeRoom();
      const { engine, callbacks, closed } = setup([room]);
      await engine.join(token, callbacks, { pttMode: true });
      engine.setPttActive(true);
      await vi.waitFor(() => expect(room.mic).toEqual([true]));
      expect(closed[0]!.restartTrack).toHaveBeenCalledWith(profile);
      for (const [pressed, heldSoFar] of [[false, [true, false]], [true, [true, false, true]], [false, [true, false, true, false]]] as const) {
        engine.setPttActive(pressed);
        await vi.waitFor(() => expect(room.mic).toEqual(heldSoFar));
      }
      expect(room.opened).toEqual([profile]);
      expect(room.localParticipant.publishTrack).toHaveBeenCalledTimes(1);
    });

    it('presses and releases reach the room within the key handler\'s own turn, before the page redraws for them', async () => {
      const room = new FakeRoom();
      const { engine, callbacks, closed } = setup([room]);
      await engine.join(token, callbacks, { pttMode: true });
      await vi.waitFor(() => expect(room.published.has(Track.Source.Microphone)).toBe(true));
      await settle();
      const microphone = room.localParticipant.setMicrophoneEnabled;
      engine.setPttActive(true);
      expect(closed[0]!.restartTrack).toHaveBeenCalledTimes(1);
      await vi.waitFor(() => expect(room.mic).toEqual([true]));
      await settle();
      for (const pressed of [false, true]) {
        engine.setPttActive(pressed);
        expect(microphone).toHaveBeenLastCalledWith(pressed);
        await settle();
      }
    });

    it('the chosen microphone is the one the first press opens', async () => {
      const room = new FakeRoom();
      const { engine, callbacks } = setup([room]);
      await engine.join(token, callbacks, { pttMode: true });
      await engine.setAudioDevices('usb', '');
      engine.setPttActive(true);
      await vi.waitFor(() => expect(room.opened).toEqual([{ ...profile, deviceId: 'usb' }]));
    });

    it.each([
      ['held until it is ready opens the microphone through it', [true], [profile], [true]],
      ['released before it is ready opens nothing', [true, false], [], []],
    ])('a press while the track is still being published: %s', async (_name, presses, opened, mic) => {
      let ready!: () => void;
      const room = new FakeRoom();
      room.publishGate = new Promise((resolve) => (ready = resolve));
      const { engine, callbacks } = setup([room]);
      await engine.join(token, callbacks, { pttMode: true });
      for (const pressed of presses) engine.setPttActive(pressed);
      await settle();
      expect(room.mic).toEqual([]);
      ready();
      await vi.waitFor(() => expect(room.published.has(Track.Source.Microphone)).toBe(true));
      await vi.waitFor(() => expect(room.mic).toEqual(mic));
      await settle();
      expect(room.mic).toEqual(mic);
      expect(room.opened).toEqual(opened);
      expect(room.localParticipant.publishTrack).toHaveBeenCalledTimes(1);
    });

    it('a track whose publication hangs in a room left behind does not hold the next room\'s press', async () => {
      const stuck = new FakeRoom();
      stuck.publishGate = new Promise(() => undefined);
      const next = new FakeRoom();
      const { engine, callbacks } = setup([stuck, next]);
      await engine.join(token, callbacks, { pttMode: true });
      await vi.waitFor(() => expect(stuck.localParticipant.publishTrack).toHaveBeenCalled());
      await engine.join(token, callbacks, { pttMode: true });
      engine.setPttActive(true);
      await vi.waitFor(() => expect(next.opened).toEqual([profile]));
      expect(next.mic).toEqual([true]);
    });

    it('a track that could not be published leaves the press to publish the microphone as it did', async () => {
      const room = new FakeRoom();
      room.publishFailure = new Error('negotiation failed');
      const { engine, callbacks } = setup([room]);
      await engine.join(token, callbacks, { pttMode: true });
      engine.setPttActive(true);
      await vi.waitFor(() => expect(room.mic).toEqual([true]));
      expect(room.opened).toEqual([ROOM_DEFAULTS]);
      expect(callbacks.onMicrophoneUnavailable).not.toHaveBeenCalled();
    });
  });

  describe('without a microphone', () => {
    const missing = () => new DOMException('Requested device not found', 'NotFoundError');

    it.each([
      ['missing', missing],
      ['refused', () => new DOMException('Permission denied', 'NotAllowedError')],
      ['busy', () => new DOMException('Could not start audio source', 'NotReadableError')],
    ])('a %s microphone leaves the user in the room, listening and muted, until an unmute finds one', async (_kind, failure) => {
      const room = new FakeRoom();
      room.micFailure = failure;
      const { engine, callbacks } = setup([room]);
      await engine.join(token, callbacks, { pttMode: false });
      expect(callbacks.onMicrophoneUnavailable).toHaveBeenCalledTimes(1);
      expect(room.disconnect).not.toHaveBeenCalled();
      expect(callbacks.onParticipantsChanged).toHaveBeenCalled();
      // Still no device: the unmute fails and the engine stays muted.
      await expect(engine.setMuted(false)).rejects.toMatchObject({ name: failure().name });
      room.micFailure = null;
      await engine.setMuted(false);
      expect(room.mic).toEqual([true]);
    });

    it('push-to-talk presses without a microphone ask once, then the key sends nothing', async () => {
      const room = new FakeRoom();
      room.micFailure = missing;
      const { engine, callbacks, closed } = setup([room]);
      await engine.join(token, callbacks, { pttMode: true });
      await vi.waitFor(() => expect(closed).toHaveLength(1));
      engine.setPttActive(true);
      await vi.waitFor(() => expect(callbacks.onMicrophoneUnavailable).toHaveBeenCalledTimes(1));
      expect(closed[0]!.restartTrack).toHaveBeenCalledTimes(1);
      for (const pressed of [false, true, false, true]) {
        engine.setPttActive(pressed);
        await new Promise((resolve) => setTimeout(resolve, 0));
      }
      expect(closed[0]!.restartTrack).toHaveBeenCalledTimes(1);
      expect(room.opened).toEqual([]);
      expect(callbacks.onMicrophoneUnavailable).toHaveBeenCalledTimes(1);
    });

    it('a failure that is not about the device still gives the room up', async () => {
      const room = new FakeRoom();
      room.micFailure = () => new Error('publication timed out');
      const { engine, callbacks } = setup([room]);
      await expect(engine.join(token, callbacks, { pttMode: false })).rejects.toThrow('publication timed out');
      expect(room.disconnect).toHaveBeenCalled();
      expect(callbacks.onMicrophoneUnavailable).not.toHaveBeenCalled();
    });
  });

  it('a join replaced by a later join is dropped and its room closed', async () => {
    let open!: () => void;
    const slow = new FakeRoom(new Promise((resolve) => (open = resolve)));
    const fast = new FakeRoom();
    const { engine, callbacks } = setup([slow, fast]);
    const first = engine.join(token, callbacks, { pttMode: false });
    await vi.waitFor(() => expect(slow.connect).toHaveBeenCalled());
    await engine.join(token, callbacks, { pttMode: false });
    open();
    await expect(first).rejects.toBeInstanceOf(JoinSuperseded);
    expect(slow.disconnect).toHaveBeenCalled();
    expect(slow.mic).toEqual([]);
    expect(fast.mic).toEqual([true]);
    // Events of the replaced room reach nobody.
    slow.emit(RoomEvent.Disconnected);
    expect(callbacks.onDisconnected).not.toHaveBeenCalled();
  });

  it.each([
    [DisconnectReason.DUPLICATE_IDENTITY, 'elsewhere'],
    [DisconnectReason.PARTICIPANT_REMOVED, 'removed'],
    [DisconnectReason.ROOM_DELETED, 'closed'],
    [DisconnectReason.ROOM_CLOSED, 'closed'],
    [DisconnectReason.SERVER_SHUTDOWN, 'lost'],
    [DisconnectReason.SIGNAL_CLOSE, 'lost'],
    [undefined, 'lost'],
  ])('a room the media server ends (reason %s) tells the caller why: %s', async (reason, cause) => {
    const room = new FakeRoom();
    const { engine, callbacks } = setup([room]);
    await engine.join(token, callbacks, { pttMode: false });
    room.emit(RoomEvent.Disconnected, reason);
    expect(callbacks.onDisconnected).toHaveBeenCalledExactlyOnceWith(cause);
  });

  it.each([
    ['while connecting', (room: FakeRoom) => room.emit(RoomEvent.Disconnected, DisconnectReason.DUPLICATE_IDENTITY)],
    [
      'while the microphone opens',
      (room: FakeRoom) =>
        room.localParticipant.setMicrophoneEnabled.mockImplementationOnce(async () => {
          room.emit(RoomEvent.Disconnected, DisconnectReason.DUPLICATE_IDENTITY);
          throw new Error('publishing failed: not connected');
        }),
    ],
  ])('a room the media server ends %s fails the join with its reason and leaves nothing open', async (_when, drop) => {
    let open!: () => void;
    const room = new FakeRoom(new Promise((resolve) => (open = resolve)));
    const { engine, callbacks } = setup([room]);
    const joining = engine.join(token, callbacks, { pttMode: false });
    await vi.waitFor(() => expect(room.connect).toHaveBeenCalled());
    drop(room);
    open();
    const failure = await joining.catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(RoomDropped);
    expect((failure as RoomDropped).reason).toBe('elsewhere');
    expect(room.disconnect).toHaveBeenCalled();
    // The caller hears of it once, as the join's failure, never also as a drop of a joined room.
    expect(callbacks.onDisconnected).not.toHaveBeenCalled();
  });

  it('leaving tells the caller of no drop', async () => {
    const room = new FakeRoom();
    const { engine, callbacks } = setup([room]);
    await engine.join(token, callbacks, { pttMode: false });
    room.disconnect.mockImplementationOnce(async () => room.emit(RoomEvent.Disconnected, DisconnectReason.CLIENT_INITIATED));
    await engine.leave();
    expect(callbacks.onDisconnected).not.toHaveBeenCalled();
  });

  it('screen sharing needs a room, caps the request and ends in the state when the browser stops it', async () => {
    const room = new FakeRoom();
    const { engine, callbacks } = setup([room]);
    expect(await engine.toggleScreenShare(true, { height: 1440 })).toEqual({ active: false, resolutionLabel: null });
    await engine.join(token, callbacks, { pttMode: false });
    expect(await engine.toggleScreenShare(true, { height: 2160, fps: 60 })).toEqual({ active: true, resolutionLabel: '1080p60' });
    expect(callbacks.onScreenSharesChanged).toHaveBeenLastCalledWith([expect.objectContaining({ participantIdentity: 'me', participantName: 'Ben', isLocal: true })]);

    room.emit(RoomEvent.LocalTrackUnpublished, { source: Track.Source.ScreenShare });
    expect(callbacks.onScreenSharesChanged).toHaveBeenLastCalledWith([]);
    expect(callbacks.onScreenShareEnded).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['sends layers in one stream', true, 'vp9'],
    ['cannot send layers in one stream', false, 'h264'],
  ])('an engine that %s publishes the camera in layers the media server can choose from (%s)', async (_name, layered, codec) => {
    const room = new FakeRoom();
    const { engine, callbacks } = setup([room], { camera: { codecs: ['vp8', 'h264', 'vp9'], layersInOneStream: layered } });
    await engine.join({ ...token, video_limits: { ...token.video_limits, preferred_codecs: ['vp9', 'h264', 'vp8'] } }, callbacks, { pttMode: false });
    expect(await engine.toggleCamera(true)).toBe(true);
    expect(room.localParticipant.setCameraEnabled).toHaveBeenCalledWith(true, expect.anything(), { videoCodec: codec, simulcast: true });
  });

  it("a subscribed voice asks its receiver for the smallest playout delay; a camera's receiver keeps its own", async () => {
    const room = new FakeRoom();
    const { engine, callbacks } = setup([room]);
    await engine.join(token, callbacks, { pttMode: false });
    const voice = { kind: Track.Kind.Audio, mediaStreamTrack: {}, receiver: { jitterBufferTarget: null } };
    const camera = { kind: Track.Kind.Video, mediaStreamTrack: {}, receiver: { jitterBufferTarget: null } };
    const ayse = { identity: 'ayse', name: 'Ayşe' };
    room.emit(RoomEvent.TrackSubscribed, voice, { trackSid: 'TR_voice', source: Track.Source.Microphone }, ayse);
    room.emit(RoomEvent.TrackSubscribed, camera, { trackSid: 'TR_camera', source: Track.Source.Camera }, ayse);
    expect([voice.receiver.jitterBufferTarget, camera.receiver.jitterBufferTarget]).toEqual([0, null]);
  });

  it('an unplugged preferred microphone falls back to the default one, and returns when plugged in again', async () => {
    const room = new FakeRoom();
    const { engine, callbacks, plug } = setup([room]);
    await engine.join(token, callbacks, { pttMode: false });
    await engine.setAudioDevices('usb', '');
    plug([['default', 'audioinput']]);
    await vi.waitFor(() => expect(room.switched).toEqual(['usb', 'default']));
    plug([['default', 'audioinput'], ['usb', 'audioinput']]);
    await vi.waitFor(() => expect(room.switched).toEqual(['usb', 'default', 'usb']));
  });

  it('a mic test whose audio graph cannot be made closes the microphone it opened', async () => {
    const stop = vi.fn();
    const stream = { getTracks: () => [{ stop }] } as unknown as MediaStream;
    const engine = new MediaRoomEngine({
      createRoom: () => { throw new Error('no room in this test'); },
      graph: () => { throw new Error('no graph in this test'); },
      mediaDevices: () => ({ getUserMedia: async () => stream }) as unknown as MediaDevices,
      cameraEncoding: () => ({ codecs: ['vp8'], layersInOneStream: false }),
      closedMicrophone: () => { throw new Error('no room in this test'); },
    });
    vi.stubGlobal('AudioContext', class {
      constructor() {
        throw new Error('audio refused');
      }
    });
    try {
      await expect(engine.startMicTest(() => undefined)).rejects.toThrow('audio refused');
      expect(stop).toHaveBeenCalledTimes(1);
    } finally {
      vi.unstubAllGlobals();
    }
  });
});
