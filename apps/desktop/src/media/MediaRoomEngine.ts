// The interface's one connection to a media room: joining with the chat service's room token, every
// remote voice through one gain graph (a volume of 0 to 200 % per person, deafening, ducking), the
// microphone under mute and push-to-talk, screen sharing within the token's limits, the camera, audio
// devices with hot swap, and the microphone test. Callers learn about the room through callbacks.

import {
  AudioPresets,
  ConnectionState,
  DisconnectReason,
  LocalAudioTrack,
  Room,
  RoomEvent,
  Track,
  loadMediaLibrary,
  type AudioCaptureOptions,
  type LocalTrackPublication,
  type Participant,
  type RemoteParticipant,
  type RemoteTrack,
  type RemoteTrackPublication,
  type RoomOptions,
} from './mediaLibrary';
import type { AudioProfile, TokenMeta } from '../api/records';
import { preferSmallestPlayoutDelay, RemoteAudioGraph } from './RemoteAudioGraph';
import {
  bluetoothHandsFreeWarning,
  clampVolume,
  deviceToUse,
  labelAudioDevices,
  micTestLevel,
  microphoneFailure,
  microphoneOpen,
  playbackGain,
  cameraPublishing,
  KNOWN_VIDEO_CODECS,
  preferredVideoCodec,
  screenShareSize,
  type AudioDeviceEntry,
  type CameraEncoding,
  type ScreenShareRequest,
} from './mediaRoomRules';

export type { AudioDeviceEntry, MicrophoneFailure, ScreenShareRequest } from './mediaRoomRules';

export interface ParticipantEntry {
  identity: string;
  name: string;
  isSpeaking: boolean;
  volumePercent: number;
}

export interface ShareEntry {
  participantIdentity: string;
  participantName: string;
  track: Track;
  isLocal: boolean;
}

/**
 * Why the media server ended a room the user did not leave: the account joined it from another
 * device, someone removed the user, the room was closed, or the server or the path to it went away.
 */
export type RoomDropCause = 'elsewhere' | 'removed' | 'closed' | 'lost';

export interface RoomCallbacks {
  onParticipantsChanged(participants: ParticipantEntry[]): void;
  onScreenSharesChanged(shares: ShareEntry[]): void;
  onCamerasChanged?(cameras: ShareEntry[]): void;
  /** The room ended without the caller leaving it (leaving and joining anew never call this). */
  onDisconnected(cause: RoomDropCause): void;
  /** The own screen share ended without the caller asking (the browser's own "stop sharing"). */
  onScreenShareEnded?(): void;
  /**
   * The microphone could not be opened (missing, refused or busy) while joining or at a push-to-talk
   * press: the room stays joined, listening, and the engine is muted until the caller unmutes.
   */
  onMicrophoneUnavailable?(error: unknown): void;
}

export interface JoinOptions {
  pttMode: boolean;
  /** The stored mute switch: a muted user's microphone never opens on joining. */
  muted?: boolean;
  /** Passed by the caller; the room does not use it. */
  aiKeyboardFilter?: boolean;
}

export interface ScreenShareResult {
  active: boolean;
  resolutionLabel: string | null;
}

export interface MicTestOptions {
  deviceId?: string;
  aiKeyboardFilter?: boolean;
}

export interface MediaEnvironment {
  createRoom(options: RoomOptions): Room;
  graph(): RemoteAudioGraph;
  mediaDevices(): MediaDevices | undefined;
  /** The codecs the engine encodes, and whether it sends a video's layers in one stream (a scalability mode such as L3T3_KEY). */
  cameraEncoding(): CameraEncoding;
  /**
   * A microphone track that never captured and never will (already ended), muted: published while
   * the microphone stays closed, so that its sender is negotiated ahead and sends nothing until the
   * device is opened into it.
   */
  closedMicrophone(): LocalAudioTrack;
}

let cameraEncoding: CameraEncoding | null = null;

/** Asked of the engine itself, once: the codecs its senders encode, and whether it sends layers in one stream. */
function engineCameraEncoding(): CameraEncoding {
  if (cameraEncoding) return cameraEncoding;
  const names = RTCRtpSender.getCapabilities?.('video')?.codecs.map((codec) => codec.mimeType.toLowerCase().replace('video/', '')) ?? [];
  cameraEncoding = { codecs: KNOWN_VIDEO_CODECS.filter((codec) => names.includes(codec)), layersInOneStream: engineSendsLayersInOneStream() };
  return cameraEncoding;
}

/**
 * An engine without scalability modes drops the mode from an encoding it is given (Chromium 102
 * does), one with them keeps it. Nothing is connected.
 */
function engineSendsLayersInOneStream(): boolean {
  try {
    const connection = new RTCPeerConnection();
    try {
      const transceiver = connection.addTransceiver('video', { direction: 'sendonly', sendEncodings: [{ scalabilityMode: 'L3T3_KEY' } as RTCRtpEncodingParameters] });
      const encoding = transceiver.sender.getParameters().encodings[0] as (RTCRtpEncodingParameters & { scalabilityMode?: string }) | undefined;
      return encoding?.scalabilityMode === 'L3T3_KEY';
    } finally {
      connection.close();
    }
  } catch {
    return false;
  }
}

/** An ended audio track of a receiver that never received: no device, no sound, nothing to send. */
function closedMicrophoneTrack(): LocalAudioTrack {
  const connection = new RTCPeerConnection();
  const ended = connection.addTransceiver('audio', { direction: 'recvonly' }).receiver.track;
  ended.stop();
  connection.close();
  const microphone = new LocalAudioTrack(ended, undefined, false);
  microphone.source = Track.Source.Microphone;
  return microphone;
}

const browserEnvironment: MediaEnvironment = {
  createRoom: (options) => new Room(options),
  graph: () => new RemoteAudioGraph(),
  mediaDevices: () => (typeof navigator === 'undefined' ? undefined : navigator.mediaDevices),
  cameraEncoding: engineCameraEncoding,
  closedMicrophone: closedMicrophoneTrack,
};

const CAMERA = { width: 1280, height: 720, frameRate: 30 };
const MIC_TEST_INTERVAL_MS = 50;
const DUCKED_BY_DEFAULT = true;

/** The media server's reason for ending a room, as the user is told it. */
function dropCause(reason: DisconnectReason | undefined): RoomDropCause {
  switch (reason) {
    case DisconnectReason.DUPLICATE_IDENTITY:
      return 'elsewhere';
    case DisconnectReason.PARTICIPANT_REMOVED:
      return 'removed';
    case DisconnectReason.ROOM_DELETED:
    case DisconnectReason.ROOM_CLOSED:
      return 'closed';
    default:
      return 'lost';
  }
}

/** A join that a later join or leave replaced: it is dropped, not reported as a failure. */
export class JoinSuperseded extends Error {
  constructor() {
    super('join superseded');
  }
}

/**
 * The media server ended the room before the join finished (the same account joined from elsewhere,
 * the room closed, the connection went): the join failed, for that reason, and no room is left open.
 */
export class RoomDropped extends Error {
  constructor(readonly reason: RoomDropCause) {
    super(`room ended while joining: ${reason}`);
  }
}

export class MediaRoomEngine {
  private room: Room | null = null;
  /**
   * The room whose join is still running, with the reason the media server gave if it ended that room
   * meanwhile: the join then fails with it, rather than finishing as connected to a room that is gone.
   */
  private joining: { room: Room; drop: RoomDropCause | null } | null = null;
  private tokenMeta: TokenMeta | null = null;
  private callbacks: RoomCallbacks | null = null;
  private graph: RemoteAudioGraph | null = null;
  /** Each join or leave takes a new number; work of an older one stops at its next step. */
  private generation = 0;
  private readonly volumes = new Map<string, number>();
  private readonly screenShares = new Map<string, ShareEntry>();
  private readonly cameras = new Map<string, ShareEntry>();
  private deafened = false;
  private muted = false;
  private pttMode = false;
  private pttPressed = false;
  private audioDucking = DUCKED_BY_DEFAULT;
  private priorityIdentity: string | null = null;
  private preferredInputDeviceId: string | undefined;
  private preferredOutputDeviceId: string | undefined;
  private hotSwapBound = false;
  /**
   * The room's microphone changes run one after another, each on the switches as they are when it
   * starts; a new room starts a queue of its own, so a change stuck in the old one never holds it.
   */
  private microphoneQueue: MicrophoneQueue = { tail: Promise.resolve(), pending: 0 };

  constructor(private readonly env: MediaEnvironment = browserEnvironment) {}

  /**
   * Leaves any room, then joins the token's room. Resolves when connected and the microphone follows
   * the switches; rejects with `JoinSuperseded` when a later join or leave took over meanwhile.
   */
  async join(token: TokenMeta, callbacks: RoomCallbacks, options: JoinOptions): Promise<void> {
    const generation = ++this.generation;
    await Promise.all([this.close(), loadMediaLibrary()]);
    if (generation !== this.generation) throw new JoinSuperseded();
    this.tokenMeta = token;
    this.callbacks = callbacks;
    this.pttMode = options.pttMode;
    this.muted = options.muted ?? false;
    this.deafened = false;
    const room = this.env.createRoom(this.roomOptions(token));
    this.room = room;
    this.microphoneQueue = { tail: Promise.resolve(), pending: 0 };
    this.graph = this.env.graph();
    if (this.preferredOutputDeviceId) void this.graph.setSink(this.preferredOutputDeviceId);
    this.bindRoom(room);
    this.bindHotSwap();
    const joining: { room: Room; drop: RoomDropCause | null } = { room, drop: null };
    this.joining = joining;
    /** Gives the room up: with the media server's reason when it ended the room meanwhile. */
    const fail = async (error: unknown) => {
      await this.close();
      return joining.drop ? new RoomDropped(joining.drop) : error;
    };
    try {
      try {
        await room.connect(token.livekit_url, token.token, {
          autoSubscribe: true,
          ...(token.ice_servers.length > 0 ? { rtcConfig: { iceServers: token.ice_servers } } : {}),
        });
      } catch (error) {
        if (generation !== this.generation) throw new JoinSuperseded();
        throw await fail(error);
      }
      if (generation !== this.generation) throw new JoinSuperseded();
      try {
        await this.applyMicrophone();
      } catch (error) {
        if (generation !== this.generation) throw new JoinSuperseded();
        // Without a microphone the user still listens: only other failures give the room up.
        if (!this.microphoneUnavailable(error)) throw await fail(error);
      }
      if (generation !== this.generation) throw new JoinSuperseded();
      if (joining.drop) throw await fail(null);
    } finally {
      if (this.joining === joining) this.joining = null;
    }
    this.prepareMicrophone(room);
    this.reportParticipants();
  }

  /** Closes the room and the playback graph; volumes, devices, ducking and the push-to-talk mode stay. */
  async leave(): Promise<void> {
    this.generation += 1;
    await this.close();
  }

  /** Rejects when the microphone cannot be opened; the engine is then muted again. */
  async setMuted(muted: boolean): Promise<void> {
    this.muted = muted;
    try {
      await this.applyMicrophone();
    } catch (error) {
      if (!muted && microphoneFailure(error)) this.muted = true;
      throw error;
    }
  }

  /**
   * The push-to-talk key; it opens the microphone only in push-to-talk mode and never while muted. A
   * press that finds no microphone mutes the engine, so the next presses do not ask again.
   */
  setPttActive(pressed: boolean): void {
    this.pttPressed = pressed;
    if (!this.pttMode) return;
    const room = this.room;
    void this.applyMicrophone().catch((error: unknown) => {
      if (this.room === room) this.microphoneUnavailable(error);
    });
  }

  setPttMode(on: boolean): void {
    this.pttMode = on;
    void this.applyMicrophone().catch(() => undefined);
  }

  setDeafened(on: boolean): void {
    this.deafened = on;
    this.applyGains();
  }

  setParticipantVolume(identity: string, percent: number): void {
    this.volumes.set(identity, clampVolume(percent));
    const graph = this.graph;
    if (graph && !this.deafened) graph.setGain(identity, this.volumeOf(identity) / 100);
    this.reportParticipants();
  }

  setAudioDucking(on: boolean, priorityIdentity: string | null = null): void {
    this.audioDucking = on;
    this.priorityIdentity = priorityIdentity;
  }

  async toggleScreenShare(on: boolean, request: ScreenShareRequest = {}): Promise<ScreenShareResult> {
    const room = this.room;
    const token = this.tokenMeta;
    if (!room || !token) return { active: false, resolutionLabel: null };
    const local = room.localParticipant;
    if (!on) {
      await local.setScreenShareEnabled(false);
      this.forgetLocal(this.screenShares, () => this.reportScreenShares());
      return { active: false, resolutionLabel: null };
    }
    const size = screenShareSize(token.video_limits, request);
    const publication = await local.setScreenShareEnabled(
      true,
      {
        audio: size.includeSystemAudio,
        systemAudio: size.includeSystemAudio ? 'include' : 'exclude',
        suppressLocalAudioPlayback: true,
        resolution: { width: size.width, height: size.height, frameRate: size.fps },
        contentHint: 'motion',
      },
      {
        videoCodec: preferredVideoCodec(token.video_limits),
        screenShareEncoding: { maxBitrate: token.video_limits.max_bitrate_kbps * 1000, maxFramerate: size.fps },
        simulcast: false,
      },
    );
    if (publication?.track) {
      this.screenShares.set(local.identity, this.localEntry(publication));
      this.reportScreenShares();
    }
    return { active: Boolean(publication), resolutionLabel: `${size.height}p${size.fps}` };
  }

  async toggleCamera(on: boolean): Promise<boolean> {
    const room = this.room;
    if (!room) return false;
    const local = room.localParticipant;
    if (!on) {
      // Turning the camera off takes it out of the room (the library would only mute it), so the
      // others' tiles go too.
      const track = local.getTrackPublication(Track.Source.Camera)?.track;
      if (track) await local.unpublishTrack(track, true);
      this.forgetLocal(this.cameras, () => this.reportCameras());
      return false;
    }
    const publication = await local.setCameraEnabled(true, { resolution: CAMERA }, cameraPublishing(this.tokenMeta?.video_limits, this.env.cameraEncoding()));
    if (!publication?.track) return false;
    this.cameras.set(local.identity, this.localEntry(publication));
    this.reportCameras();
    return true;
  }

  async listAudioDevices(): Promise<AudioDeviceEntry[]> {
    const devices = this.env.mediaDevices();
    if (!devices?.enumerateDevices) return [];
    return labelAudioDevices(await devices.enumerateDevices());
  }

  /** Stores the chosen devices ("" is no preference) and switches a room in use to them. */
  async setAudioDevices(inputId: string, outputId: string): Promise<void> {
    this.preferredInputDeviceId = inputId || undefined;
    this.preferredOutputDeviceId = outputId || undefined;
    if (!this.room) return;
    if (inputId) await this.room.switchActiveDevice('audioinput', inputId).catch(() => undefined);
    await this.graph?.setSink(outputId);
  }

  detectBluetoothHandsFreeWarning(devices: readonly AudioDeviceEntry[]): string | null {
    return bluetoothHandsFreeWarning(devices);
  }

  /** A silent level meter on the microphone, 20 readings a second; rejects when the microphone is refused. */
  async startMicTest(onLevel: (level: number) => void, options: MicTestOptions = {}): Promise<() => void> {
    const devices = this.env.mediaDevices();
    if (!devices?.getUserMedia) throw new Error('no microphone');
    const stream = await devices.getUserMedia({
      audio: {
        ...(options.deviceId ? { deviceId: { exact: options.deviceId } } : {}),
        echoCancellation: true,
        noiseSuppression: true,
        autoGainControl: true,
      },
    });
    const releaseMicrophone = () => {
      for (const track of stream.getTracks()) track.stop();
    };
    let ctx: AudioContext | undefined;
    let analyser: AnalyserNode;
    try {
      ctx = new AudioContext({ sampleRate: 48_000 });
      analyser = micTestGraph(ctx, stream, options.aiKeyboardFilter === true);
    } catch (error) {
      // The microphone is already open: a test that cannot measure must not leave it on.
      releaseMicrophone();
      void ctx?.close().catch(() => undefined);
      throw error;
    }
    const audio = ctx;
    const samples = new Uint8Array(analyser.fftSize / 2);
    const timer = setInterval(() => {
      analyser.getByteTimeDomainData(samples);
      onLevel(micTestLevel(samples));
    }, MIC_TEST_INTERVAL_MS);
    return () => {
      clearInterval(timer);
      releaseMicrophone();
      void audio.close().catch(() => undefined);
    };
  }

  // ---- inside the room ----------------------------------------------------------------------

  private roomOptions(token: TokenMeta): RoomOptions {
    const profile = token.audio_profile;
    return {
      adaptiveStream: true,
      dynacast: true,
      audioCaptureDefaults: captureOptions(profile, this.preferredInputDeviceId),
      ...(this.preferredOutputDeviceId ? { audioOutput: { deviceId: this.preferredOutputDeviceId } } : {}),
      publishDefaults: {
        dtx: profile.dtx,
        red: profile.red_fec,
        audioPreset: { ...AudioPresets.musicHighQuality, maxBitrate: profile.bitrate_bps },
        screenShareSimulcastLayers: [],
        videoCodec: preferredVideoCodec(token.video_limits),
      },
    };
  }

  private bindRoom(room: Room): void {
    const current = () => this.room === room;
    room
      .on(RoomEvent.ParticipantConnected, () => current() && this.reportParticipants())
      .on(RoomEvent.ParticipantDisconnected, (participant: RemoteParticipant) => {
        if (!current()) return;
        this.graph?.removeIdentity(participant.identity);
        this.screenShares.delete(participant.identity);
        this.cameras.delete(participant.identity);
        this.reportParticipants();
        this.reportScreenShares();
        this.reportCameras();
      })
      .on(RoomEvent.ActiveSpeakersChanged, () => {
        if (!current()) return;
        this.applyGains();
        this.reportParticipants();
      })
      .on(RoomEvent.TrackSubscribed, (track: RemoteTrack, publication: RemoteTrackPublication, participant: RemoteParticipant) => {
        if (current()) this.trackSubscribed(track, publication, participant);
      })
      .on(RoomEvent.TrackUnsubscribed, (track: RemoteTrack, publication: RemoteTrackPublication, participant: RemoteParticipant) => {
        if (current()) this.trackUnsubscribed(track, publication, participant);
      })
      .on(RoomEvent.LocalTrackUnpublished, (publication: LocalTrackPublication) => {
        // The browser's own "stop sharing" unpublishes the share without the caller asking.
        if (!current() || publication.source !== Track.Source.ScreenShare) return;
        if (!this.screenShares.has(room.localParticipant.identity)) return;
        this.screenShares.delete(room.localParticipant.identity);
        this.reportScreenShares();
        this.callbacks?.onScreenShareEnded?.();
      })
      .on(RoomEvent.Disconnected, (reason?: DisconnectReason) => {
        if (!current()) return;
        const cause = dropCause(reason);
        if (this.joining?.room === room) this.joining.drop = cause;
        else this.callbacks?.onDisconnected(cause);
      });
  }

  private trackSubscribed(track: RemoteTrack, publication: RemoteTrackPublication, participant: RemoteParticipant): void {
    if (track.kind === Track.Kind.Audio) {
      preferSmallestPlayoutDelay(track.receiver);
      this.graph?.attach(participant.identity, publication.trackSid, track.mediaStreamTrack, this.gainOf(participant.identity));
      return;
    }
    const entry: ShareEntry = { participantIdentity: participant.identity, participantName: participant.name || participant.identity, track, isLocal: false };
    if (publication.source === Track.Source.ScreenShare) {
      this.screenShares.set(participant.identity, entry);
      this.reportScreenShares();
    } else if (publication.source === Track.Source.Camera) {
      this.cameras.set(participant.identity, entry);
      this.reportCameras();
    }
  }

  private trackUnsubscribed(track: RemoteTrack, publication: RemoteTrackPublication, participant: RemoteParticipant): void {
    if (track.kind === Track.Kind.Audio) {
      this.graph?.detach(publication.trackSid);
      return;
    }
    if (publication.source === Track.Source.ScreenShare && this.screenShares.get(participant.identity)?.track === track) {
      this.screenShares.delete(participant.identity);
      this.reportScreenShares();
    } else if (publication.source === Track.Source.Camera && this.cameras.get(participant.identity)?.track === track) {
      this.cameras.delete(participant.identity);
      this.reportCameras();
    }
  }

  private applyMicrophone(): Promise<void> {
    return this.queueMicrophone(() => this.switchMicrophone());
  }

  /**
   * Work on an idle queue starts at once, within the caller's turn: a press reaches the microphone
   * before the page redraws for it.
   */
  private queueMicrophone(work: () => Promise<void>): Promise<void> {
    const queue = this.microphoneQueue;
    const run = queue.pending === 0 ? work() : queue.tail.then(work);
    queue.pending += 1;
    queue.tail = run.catch(() => undefined).finally(() => {
      queue.pending -= 1;
    });
    return run;
  }

  private async switchMicrophone(): Promise<void> {
    const room = this.room;
    if (!room || room.state !== ConnectionState.Connected) return;
    const open = microphoneOpen(this.muted, this.pttMode, this.pttPressed);
    const published = room.localParticipant.getTrackPublication(Track.Source.Microphone);
    const track = published?.track as LocalAudioTrack | undefined;
    // Nothing to close before the microphone was ever opened (no track, no permission prompt), nor
    // while it is closed.
    if (!open && (!track || track.isMuted)) return;
    if (open && track?.mediaStreamTrack.readyState === 'ended' && this.tokenMeta) {
      // The sender prepared at joining (or a microphone that went away): the device opens into the
      // published track, with no new negotiation before the first sound.
      await track.restartTrack(captureOptions(this.tokenMeta.audio_profile, room.getActiveDevice('audioinput') ?? this.preferredInputDeviceId));
    }
    await room.localParticipant.setMicrophoneEnabled(open);
  }

  /**
   * Joined in push-to-talk mode, a closed microphone track is published muted: the negotiation that
   * a first publication needs happens now instead of after the first press, and nothing is captured
   * or sent until then. Without it, the press publishes as it always did. Outside push-to-talk a
   * closed microphone is the user's choice or a missing device, and the room sees no track.
   */
  private prepareMicrophone(room: Room): void {
    if (!this.pttMode || microphoneOpen(this.muted, this.pttMode, this.pttPressed)) return;
    void this.queueMicrophone(async () => {
      const local = room.localParticipant;
      if (this.room !== room || room.state !== ConnectionState.Connected || local.getTrackPublication(Track.Source.Microphone)) return;
      const microphone = this.env.closedMicrophone();
      await microphone.mute();
      await local.publishTrack(microphone, { source: Track.Source.Microphone });
    }).catch(() => undefined);
  }

  /** A microphone that cannot be opened leaves the user listening and muted; false for other failures. */
  private microphoneUnavailable(error: unknown): boolean {
    if (!microphoneFailure(error)) return false;
    // Quick presses may all fail: the user hears of it once.
    if (this.muted) return true;
    this.muted = true;
    this.callbacks?.onMicrophoneUnavailable?.(error);
    return true;
  }

  private bindHotSwap(): void {
    const devices = this.env.mediaDevices();
    if (this.hotSwapBound || !devices?.addEventListener) return;
    this.hotSwapBound = true;
    devices.addEventListener('devicechange', () => void this.followDevices().catch(() => undefined));
  }

  /** After a device change: the preferred devices while plugged in, else the system's defaults. */
  private async followDevices(): Promise<void> {
    const room = this.room;
    if (!room) return;
    const list = await this.listAudioDevices();
    const input = deviceToUse('audioinput', this.preferredInputDeviceId, list);
    if (input && room.getActiveDevice('audioinput') !== input) await room.switchActiveDevice('audioinput', input).catch(() => undefined);
    const output = deviceToUse('audiooutput', this.preferredOutputDeviceId, list);
    if (output !== null) await this.graph?.setSink(output === this.preferredOutputDeviceId ? output : '');
  }

  private async close(): Promise<void> {
    const room = this.room;
    this.room = null;
    this.tokenMeta = null;
    this.screenShares.clear();
    this.cameras.clear();
    this.graph?.close();
    this.graph = null;
    if (room) {
      room.removeAllListeners();
      await room.disconnect().catch(() => undefined);
    }
  }

  private volumeOf(identity: string): number {
    return this.volumes.get(identity) ?? 100;
  }

  private gainOf(identity: string): number {
    const priority = this.priorityIdentity;
    const speaker = priority ? this.room?.remoteParticipants.get(priority) : undefined;
    return playbackGain(identity, this.volumeOf(identity), {
      deafened: this.deafened,
      ducking: this.audioDucking,
      priorityIdentity: priority,
      prioritySpeaking: speaker?.isSpeaking ?? false,
    });
  }

  private applyGains(): void {
    const graph = this.graph;
    if (!graph) return;
    for (const identity of graph.identities()) graph.setGain(identity, this.gainOf(identity));
  }

  private reportParticipants(): void {
    const room = this.room;
    if (!room) return;
    this.callbacks?.onParticipantsChanged(
      [...room.remoteParticipants.values()].map((p: Participant) => ({
        identity: p.identity,
        name: p.name || p.identity,
        isSpeaking: p.isSpeaking,
        volumePercent: this.volumeOf(p.identity),
      })),
    );
  }

  private reportScreenShares(): void {
    this.callbacks?.onScreenSharesChanged([...this.screenShares.values()]);
  }

  private reportCameras(): void {
    this.callbacks?.onCamerasChanged?.([...this.cameras.values()]);
  }

  private localEntry(publication: LocalTrackPublication): ShareEntry {
    const local = this.room?.localParticipant;
    return { participantIdentity: local?.identity ?? '', participantName: local?.name || 'Sen', track: publication.track as Track, isLocal: true };
  }

  private forgetLocal(entries: Map<string, ShareEntry>, report: () => void): void {
    const identity = this.room?.localParticipant.identity;
    if (identity !== undefined && entries.delete(identity)) report();
  }
}

interface MicrophoneQueue {
  /** Settles once every change queued so far has. */
  tail: Promise<void>;
  pending: number;
}

/** What the microphone is opened with: the room's audio profile on the chosen device. */
function captureOptions(profile: AudioProfile, deviceId: string | undefined): AudioCaptureOptions {
  return {
    deviceId,
    echoCancellation: profile.echo_cancellation,
    noiseSuppression: profile.noise_suppression,
    autoGainControl: profile.auto_gain_control,
    sampleRate: profile.sample_rate_hz,
  };
}

/** The page-wide engine. */
export const mediaRoomEngine = new MediaRoomEngine();

/** The mic test's analyser, behind the keyboard-noise filter when it is on. */
function micTestGraph(ctx: AudioContext, stream: MediaStream, keyboardFilter: boolean): AnalyserNode {
  const source = ctx.createMediaStreamSource(stream);
  const analyser = ctx.createAnalyser();
  analyser.fftSize = 256;
  if (keyboardFilter) {
    const highPass = new BiquadFilterNode(ctx, { type: 'highpass', frequency: 115 });
    const peaking = new BiquadFilterNode(ctx, { type: 'peaking', frequency: 3400, Q: 1.8, gain: -5 });
    const compressor = new DynamicsCompressorNode(ctx, { threshold: -36, knee: 24, ratio: 6, attack: 0.004, release: 0.08 });
    source.connect(highPass).connect(peaking).connect(compressor).connect(analyser);
  } else {
    source.connect(analyser);
  }
  return analyser;
}
