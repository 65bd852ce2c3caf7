// Loaded only by the media-room journey, into the served page's own origin: the page-wide media-room
// engine with the callbacks the app shell gives it, and a meter on what the page plays. Never part of
// the built interface.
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
let meter: { ctx: AudioContext; analyser: AnalyserNode } | null = null;

function outputMeter(): { ctx: AudioContext; analyser: AnalyserNode } | null {
  const output = document.querySelector<HTMLAudioElement>('audio[data-media-output]');
  if (!output?.srcObject) return null;
  if (!meter) {
    const ctx = new AudioContext();
    const analyser = ctx.createAnalyser();
    analyser.fftSize = 256;
    ctx.createMediaStreamSource(output.srcObject as MediaStream).connect(analyser);
    meter = { ctx, analyser };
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

/** The wall-clock time of the first reading above a level, read every couple of milliseconds; null on timeout. */
async function firstRise(threshold: number, timeoutMs: number): Promise<number | null> {
  const m = outputMeter();
  if (!m) return null;
  const samples = new Float32Array(m.analyser.fftSize);
  const end = performance.now() + timeoutMs;
  while (performance.now() < end) {
    if (currentLevel(m.analyser, samples) > threshold) return performance.timeOrigin + performance.now();
    await new Promise((resolve) => setTimeout(resolve, 2));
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
    meter?.ctx.close().catch(() => undefined);
    meter = null;
    await mediaRoomEngine.leave();
  },
};

export type MediaProbe = typeof probe;
