// Loaded only by the media-room journeys and the voice benchmark, into the served page's own origin:
// the page-wide media-room engine with the callbacks the app shell gives it, and a meter on what the
// page plays. Never part of the built interface.
import type { TokenMeta } from '../../../src/api/records';
import { Track } from 'livekit-client';
import { mediaRoomEngine, type ParticipantEntry } from '../../../src/media/MediaRoomEngine';

interface Snapshot {
  participants: ParticipantEntry[];
  screenShares: { identity: string; isLocal: boolean }[];
  cameras: { identity: string; isLocal: boolean }[];
  disconnected: number;
  shareEnded: number;
}

const snapshot: Snapshot = { participants: [], screenShares: [], cameras: [], disconnected: 0, shareEnded: 0 };
/** The parts of the engine's playback graph the meter taps. */
interface PlaybackGraph {
  ctx: AudioContext | null;
  gains: Map<string, GainNode>;
  sources: Map<string, { identity: string; node: AudioNode }>;
}

const playbackGraph = () => (mediaRoomEngine as unknown as { graph: PlaybackGraph | null }).graph;

let meter: { ctx: AudioContext; analyser: AnalyserNode; history: AnalyserNode; tapped: Set<GainNode> } | null = null;

/**
 * A meter inside the playback graph's own context, fed by every participant's gain node: it reads
 * what the page plays at the moment the graph renders it, with no second context or resampler between.
 */
function outputMeter(): { ctx: AudioContext; analyser: AnalyserNode; history: AnalyserNode } | null {
  const graph = playbackGraph();
  const ctx = graph?.ctx;
  if (!graph || !ctx) return null;
  if (meter?.ctx !== ctx) {
    const analyser = ctx.createAnalyser();
    // 21 ms at 48 kHz: readings every 20 ms see every sample.
    analyser.fftSize = 1024;
    // The last 170 ms, to date a rise back to the render quantum it began in.
    const history = ctx.createAnalyser();
    history.fftSize = 8192;
    meter = { ctx, analyser, history, tapped: new Set() };
  }
  for (const gain of graph.gains.values()) {
    if (meter.tapped.has(gain)) continue;
    gain.connect(meter.analyser);
    gain.connect(meter.history);
    meter.tapped.add(gain);
  }
  return meter;
}

function currentLevel(analyser: AnalyserNode, samples: Float32Array<ArrayBuffer>): number {
  analyser.getFloatTimeDomainData(samples);
  let sum = 0;
  for (const v of samples) sum += v * v;
  return Math.sqrt(sum / samples.length);
}

/** The loudest RMS of what the page plays, over a window of readings. */
async function heardLevel(windowMs: number): Promise<number> {
  const m = outputMeter();
  if (!m) return 0;
  const samples = new Float32Array(m.analyser.fftSize);
  let loudest = 0;
  const end = performance.now() + windowMs;
  while (performance.now() < end) {
    loudest = Math.max(loudest, currentLevel(m.analyser, samples));
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  return loudest;
}

/** One participant's sound on both sides of its gain node, each through a meter of its own. */
const gainTaps = new Map<string, { ctx: AudioContext; gain: GainNode; arriving: AnalyserNode; played: AnalyserNode; tapped: Set<AudioNode> }>();

function gainTap(identity: string) {
  const graph = playbackGraph();
  const gain = graph?.gains.get(identity);
  if (!graph?.ctx || !gain) return null;
  let tap = gainTaps.get(identity);
  if (tap?.ctx !== graph.ctx || tap.gain !== gain) {
    const meter = () => Object.assign(graph.ctx!.createAnalyser(), { fftSize: 1024 });
    tap = { ctx: graph.ctx, gain, arriving: meter(), played: meter(), tapped: new Set() };
    gain.connect(tap.played);
    gainTaps.set(identity, tap);
  }
  for (const source of graph.sources.values()) {
    if (source.identity !== identity || tap.tapped.has(source.node)) continue;
    source.node.connect(tap.arriving);
    tap.tapped.add(source.node);
  }
  return tap;
}

/**
 * How loud the page plays one participant against how loud its voice arrives, over a window of
 * readings: both meters are read in the same task, so they hold the same render quanta, and the
 * ratio depends neither on how loud the voice is at the moment nor on how often a busy page gets to
 * read. Readings start once the meters hold nothing rendered before the call (a gain changed just
 * before takes effect at the next quantum). Null while the participant plays nothing.
 */
async function playedToArriving(identity: string, windowMs: number): Promise<number | null> {
  const tap = gainTap(identity);
  if (!tap) return null;
  const arriving = new Float32Array(tap.arriving.fftSize);
  const played = new Float32Array(tap.played.fftSize);
  const clean = tap.ctx.currentTime + (tap.arriving.fftSize + QUANTUM) / tap.ctx.sampleRate;
  let sumArriving = 0;
  let sumPlayed = 0;
  const end = performance.now() + windowMs;
  while (performance.now() < end) {
    await new Promise((resolve) => setTimeout(resolve, 20));
    if (tap.ctx.currentTime < clean) continue;
    tap.arriving.getFloatTimeDomainData(arriving);
    tap.played.getFloatTimeDomainData(played);
    for (let i = 0; i < arriving.length; i++) {
      sumArriving += arriving[i] * arriving[i];
      sumPlayed += played[i] * played[i];
    }
  }
  return sumArriving > 0 ? Math.sqrt(sumPlayed / sumArriving) : null;
}

/** WebAudio renders in quanta of this many frames. */
const QUANTUM = 128;

/**
 * How long ago (ms) the graph rendered the start of the sound it renders now: the render quanta back
 * from the newest while each is above the level. The readings come late on a busy page; this is not.
 */
function riseAge(m: { ctx: AudioContext; history: AnalyserNode }, threshold: number): number {
  const samples = new Float32Array(m.history.fftSize);
  m.history.getFloatTimeDomainData(samples);
  let start = samples.length;
  for (; start >= QUANTUM; start -= QUANTUM) {
    let sum = 0;
    for (let i = start - QUANTUM; i < start; i++) sum += samples[i] * samples[i];
    if (Math.sqrt(sum / QUANTUM) <= threshold) break;
  }
  return ((samples.length - start) / m.ctx.sampleRate) * 1000;
}

/**
 * The system clock's time (Date.now, comparable with other processes' stamps) at which the graph
 * rendered the first sound above a level, found by readings every few milliseconds and dated back to
 * its render quantum; null on timeout. A voice that arrives meanwhile (the first one builds the playback
 * graph) is metered from its first sample.
 */
async function firstRise(threshold: number, timeoutMs: number): Promise<number | null> {
  let samples = new Float32Array(0);
  const end = performance.now() + timeoutMs;
  while (performance.now() < end) {
    const m = outputMeter();
    if (m) {
      if (samples.length !== m.analyser.fftSize) samples = new Float32Array(m.analyser.fftSize);
      if (currentLevel(m.analyser, samples) > threshold) return Date.now() - riseAge(m, threshold);
    }
    await new Promise((resolve) => setTimeout(resolve, 1));
  }
  return null;
}

/** Reads a video track's decoded frames as they come; the reader lives as long as the track. */
interface FrameReader {
  firstWithin(lines: { min: number; max: number }, from: number, timeoutMs: number): Promise<{ ms: number; height: number } | null>;
}
/** Chromium's reader of a track's frames (not in the DOM typings this build uses). */
declare const MediaStreamTrackProcessor: new (init: { track: MediaStreamTrack }) => { readable: ReadableStream<{ displayHeight: number; close(): void }> };
const readers = new WeakMap<MediaStreamTrack, FrameReader>();

function cameraReader(track: MediaStreamTrack): FrameReader {
  const known = readers.get(track);
  if (known) return known;
  const waiting = new Set<{ lines: { min: number; max: number }; from: number; done: (seen: { ms: number; height: number }) => void }>();
  const frames = new MediaStreamTrackProcessor({ track }).readable.getReader();
  void (async () => {
    for (;;) {
      const { value, done } = await frames.read();
      if (done) return;
      const at = performance.now();
      const height = value.displayHeight;
      for (const wait of waiting) {
        if (height < wait.lines.min || height > wait.lines.max) continue;
        waiting.delete(wait);
        wait.done({ ms: at - wait.from, height });
      }
      value.close();
    }
  })();
  const reader: FrameReader = {
    firstWithin: (lines, from, timeoutMs) =>
      new Promise((resolve) => {
        const wait = { lines, from, done: resolve };
        waiting.add(wait);
        setTimeout(() => {
          if (waiting.delete(wait)) resolve(null);
        }, timeoutMs);
      }),
  };
  readers.set(track, reader);
  return reader;
}

/** The engine's room, for the data-packet check only. */
const room = () => (mediaRoomEngine as unknown as { room: import('livekit-client').Room | null }).room;
const received: string[] = [];
let listening: import('livekit-client').Room | null = null;

/** A stamp from the engine's statistics in the system clock's milliseconds (some engines count from the page's time origin). */
const systemTime = (stamp: number) => (stamp > 1e12 ? stamp : performance.timeOrigin + stamp);

/**
 * What one remote voice's receiver did over a window, for the listener's stages of a press: every
 * frame the receiver delivered out of its jitter buffer, decoded (RTP timestamp, when), and every change
 * of its packet counters (packets and payload bytes so far, the last packet's arrival, when read).
 */
async function traceVoice(identity: string, windowMs: number) {
  const delivered: [number, number][] = [];
  const packets: [number, number, number, number][] = [];
  const receiver = room()?.remoteParticipants.get(identity)?.audioTrackPublications.values().next().value?.track?.receiver;
  if (!receiver) return { delivered, packets };
  const end = performance.now() + windowMs;
  const readSources = async () => {
    while (performance.now() < end) {
      for (const source of receiver.getSynchronizationSources()) {
        const last = delivered[delivered.length - 1];
        if (!last || last[0] !== source.rtpTimestamp) delivered.push([source.rtpTimestamp, systemTime(source.timestamp)]);
      }
      await new Promise((resolve) => setTimeout(resolve, 1));
    }
  };
  const readCounters = async () => {
    while (performance.now() < end) {
      (await receiver.getStats()).forEach((s: Record<string, number | string>) => {
        if (s.type !== 'inbound-rtp') return;
        const last = packets[packets.length - 1];
        const count = Number(s.packetsReceived);
        if (!last || last[0] !== count) packets.push([count, Number(s.bytesReceived), systemTime(Number(s.lastPacketReceivedTimestamp)), Date.now()]);
      });
      await new Promise((resolve) => setTimeout(resolve, 2));
    }
  };
  await Promise.all([readSources(), readCounters()]);
  return { delivered, packets };
}

export const probe = {
  /** Sends a reliable data packet, to the whole room or to the given identities. */
  async sendData(text: string, to: string[] = []) {
    await room()?.localParticipant.publishData(new TextEncoder().encode(text), { reliable: true, destinationIdentities: to });
  },
  /** Data packets received since the room was joined, as text. */
  received() {
    const current = room();
    if (current && listening !== current) {
      listening = current;
      current.on('dataReceived', (payload: Uint8Array) => received.push(new TextDecoder().decode(payload)));
    }
    return received.slice();
  },
  engine: mediaRoomEngine,
  /**
   * The jitter buffer of each remote voice so far, from the receivers' statistics: samples played out
   * and the summed delay, target and minimum delay (seconds) they spent in the buffer; samples received,
   * concealed (in all and as silence) and the concealment events; samples the buffer stretched or
   * squeezed out to follow its target.
   */
  async jitterBuffers() {
    const current = room();
    const found: ({ identity: string } & Record<'emitted' | 'delay' | 'target' | 'minimum' | 'received' | 'concealed' | 'silentConcealed' | 'concealments' | 'inserted' | 'removed', number>)[] = [];
    for (const participant of current?.remoteParticipants.values() ?? []) {
      for (const publication of participant.audioTrackPublications.values()) {
        const stats = await publication.track?.receiver?.getStats();
        stats?.forEach((s: Record<string, number | string>) => {
          if (s.type !== 'inbound-rtp') return;
          const n = (key: string) => (typeof s[key] === 'number' ? (s[key] as number) : 0);
          found.push({
            identity: participant.identity,
            emitted: n('jitterBufferEmittedCount'),
            delay: n('jitterBufferDelay'),
            target: n('jitterBufferTargetDelay'),
            minimum: n('jitterBufferMinimumDelay'),
            received: n('totalSamplesReceived'),
            concealed: n('concealedSamples'),
            silentConcealed: n('silentConcealedSamples'),
            concealments: n('concealmentEvents'),
            inserted: n('insertedSamplesForDeceleration'),
            removed: n('removedSamplesForAcceleration'),
          });
        });
      }
    }
    return found;
  },
  /**
   * The playback graph's own latencies (seconds), as its context reports them, and where the engine
   * counts them its output's underruns so far (events, seconds of sound missing, seconds played).
   */
  playbackLatency() {
    const ctx = (mediaRoomEngine as unknown as { graph: PlaybackGraph | null }).graph?.ctx;
    if (!ctx) return null;
    const stats = (ctx as AudioContext & { playbackStats?: { underrunEvents: number; underrunDuration: number; totalDuration: number } }).playbackStats;
    const underruns = stats ? { events: stats.underrunEvents, missing: stats.underrunDuration, played: stats.totalDuration } : null;
    return { base: ctx.baseLatency, output: ctx.outputLatency, underruns };
  },
  /**
   * Asks for a participant's camera in a quality of the library (0 low, 1 medium, 2 high), as a tile
   * of that size would, and answers the milliseconds from the choice to the first decoded frame
   * whose height lies in the range, with that height (null when none comes within the time limit).
   * A range, not one height: a busy sender scales its layers down. Frames are read off the track
   * itself, so no element on the page adds a choice of its own.
   */
  async chooseCamera(identity: string, quality: number, lines: { min: number; max: number }, timeoutMs = 5_000): Promise<{ ms: number; height: number } | null> {
    const publication = room()?.remoteParticipants.get(identity)?.getTrackPublication(Track.Source.Camera);
    const track = publication?.track?.mediaStreamTrack;
    if (!publication || !track) return null;
    const reader = cameraReader(track);
    const from = performance.now();
    publication.setVideoQuality(quality);
    return reader.firstWithin(lines, from, timeoutMs);
  },
  snapshot: (): Snapshot => JSON.parse(JSON.stringify(snapshot)),
  heardLevel,
  playedToArriving,
  firstRise,
  traceVoice,
  async join(token: TokenMeta, options: { pttMode: boolean; muted?: boolean }) {
    await mediaRoomEngine.join(
      token,
      {
        onParticipantsChanged: (list) => (snapshot.participants = list),
        onScreenSharesChanged: (list) => (snapshot.screenShares = list.map((s) => ({ identity: s.participantIdentity, isLocal: s.isLocal }))),
        onCamerasChanged: (list) => (snapshot.cameras = list.map((s) => ({ identity: s.participantIdentity, isLocal: s.isLocal }))),
        onDisconnected: () => (snapshot.disconnected += 1),
        onScreenShareEnded: () => (snapshot.shareEnded += 1),
      },
      options,
    );
  },
  async leave() {
    meter = null;
    await mediaRoomEngine.leave();
  },
};

export type MediaProbe = typeof probe;
