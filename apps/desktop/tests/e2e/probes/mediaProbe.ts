// Loaded only by the media-room journeys and the voice benchmark, into the served page's own origin:
// the page-wide media-room engine with the callbacks the app shell gives it, and a meter on what the
// page plays. Never part of the built interface.
import type { TokenMeta } from '../../../src/api/records';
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
}

let meter: { ctx: AudioContext; analyser: AnalyserNode; tapped: Set<GainNode> } | null = null;

/**
 * A meter inside the playback graph's own context, fed by every participant's gain node: it reads
 * what the page plays at the moment the graph renders it, with no second context or resampler between.
 */
function outputMeter(): { ctx: AudioContext; analyser: AnalyserNode } | null {
  const graph = (mediaRoomEngine as unknown as { graph: PlaybackGraph | null }).graph;
  const ctx = graph?.ctx;
  if (!graph || !ctx) return null;
  if (meter?.ctx !== ctx) {
    const analyser = ctx.createAnalyser();
    // 21 ms at 48 kHz: readings every 20 ms see every sample.
    analyser.fftSize = 1024;
    meter = { ctx, analyser, tapped: new Set() };
  }
  for (const gain of graph.gains.values()) {
    if (meter.tapped.has(gain)) continue;
    gain.connect(meter.analyser);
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

/**
 * The system clock's time (Date.now, comparable with other processes' stamps) of the first reading
 * above a level, read every few milliseconds; null on timeout. A voice that arrives meanwhile (the
 * first one builds the playback graph) is metered from its first sample.
 */
async function firstRise(threshold: number, timeoutMs: number): Promise<number | null> {
  let samples = new Float32Array(0);
  const end = performance.now() + timeoutMs;
  while (performance.now() < end) {
    const m = outputMeter();
    if (m) {
      if (samples.length !== m.analyser.fftSize) samples = new Float32Array(m.analyser.fftSize);
      if (currentLevel(m.analyser, samples) > threshold) return Date.now();
    }
    await new Promise((resolve) => setTimeout(resolve, 1));
  }
  return null;
}

/** The engine's room, for the data-packet check only. */
const room = () => (mediaRoomEngine as unknown as { room: import('livekit-client').Room | null }).room;
const received: string[] = [];
let listening: import('livekit-client').Room | null = null;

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
   * and the summed delay, target and minimum delay (seconds) they spent in the buffer.
   */
  async jitterBuffers() {
    const current = room();
    const found: { identity: string; emitted: number; delay: number; target: number; minimum: number }[] = [];
    for (const participant of current?.remoteParticipants.values() ?? []) {
      for (const publication of participant.audioTrackPublications.values()) {
        const stats = await publication.track?.receiver?.getStats();
        stats?.forEach((s: Record<string, number | string>) => {
          if (s.type !== 'inbound-rtp') return;
          const n = (key: string) => (typeof s[key] === 'number' ? (s[key] as number) : 0);
          found.push({ identity: participant.identity, emitted: n('jitterBufferEmittedCount'), delay: n('jitterBufferDelay'), target: n('jitterBufferTargetDelay'), minimum: n('jitterBufferMinimumDelay') });
        });
      }
    }
    return found;
  },
  /** The playback graph's own latencies (seconds), as its context reports them. */
  playbackLatency() {
    const ctx = (mediaRoomEngine as unknown as { graph: PlaybackGraph | null }).graph?.ctx;
    return ctx ? { base: ctx.baseLatency, output: ctx.outputLatency } : null;
  },
  snapshot: (): Snapshot => JSON.parse(JSON.stringify(snapshot)),
  heardLevel,
  firstRise,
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
