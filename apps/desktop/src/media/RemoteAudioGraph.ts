// Every remote voice plays through one WebAudio graph: one source per remote audio track, all of a
// participant's sources into that participant's gain node, every gain node into one output stream that
// a media element plays on the chosen speaker. A sharer's screen audio is a second source beside their
// voice, never in its place.

export interface AudioGraphEnvironment {
  createContext(): AudioContext;
  createElement(): HTMLAudioElement;
}

interface TrackSource {
  identity: string;
  node: MediaStreamAudioSourceNode;
  /** Chromium feeds a remote WebRTC stream into WebAudio only while a media element plays it too. */
  feeder: HTMLAudioElement;
}

/** The playback context runs at the media server's own rate. */
const SAMPLE_RATE = 48_000;

export const browserAudioGraphEnvironment: AudioGraphEnvironment = {
  // The output device's own low-latency buffer and nothing more: a push-to-talk press is heard as soon
  // as the device can play it.
  createContext: () => new AudioContext({ sampleRate: SAMPLE_RATE, latencyHint: 'interactive' }),
  createElement: () => document.createElement('audio'),
};

/** A receiver's playout-delay knobs: the standard one (milliseconds) and Chromium's older one (seconds). */
interface PlayoutDelayKnobs {
  jitterBufferTarget?: number | null;
  playoutDelayHint?: number | null;
}

/**
 * Asks a remote voice's receiver for the smallest playout delay the engine offers, so the time a voice
 * waits before it plays is only what the network's jitter needs: the engine still grows its buffer on a
 * loaded or lossy network, which keeps the sound unbroken. Engines without either knob keep their own.
 */
export function preferSmallestPlayoutDelay(receiver: RTCRtpReceiver | undefined): void {
  if (!receiver) return;
  const knobs = receiver as unknown as PlayoutDelayKnobs;
  try {
    if ('jitterBufferTarget' in knobs) knobs.jitterBufferTarget = 0;
    else if ('playoutDelayHint' in knobs) knobs.playoutDelayHint = 0;
  } catch {
    // An engine that refuses the value plays the voice with its own delay.
  }
}

export class RemoteAudioGraph {
  private ctx: AudioContext | null = null;
  private destination: MediaStreamAudioDestinationNode | null = null;
  private output: HTMLAudioElement | null = null;
  private sinkId = '';
  private readonly gains = new Map<string, GainNode>();
  private readonly sources = new Map<string, TrackSource>();

  constructor(private readonly env: AudioGraphEnvironment = browserAudioGraphEnvironment) {}

  /** Plays one remote track through its participant's gain node. */
  attach(identity: string, trackSid: string, track: MediaStreamTrack, gain: number): void {
    this.detach(trackSid);
    const ctx = this.context();
    if (ctx.state === 'suspended') void ctx.resume().catch(() => undefined);
    const stream = new MediaStream([track]);
    const feeder = this.env.createElement();
    feeder.muted = true;
    feeder.srcObject = stream;
    void feeder.play().catch(() => undefined);
    const node = ctx.createMediaStreamSource(stream);
    node.connect(this.gainFor(identity, gain));
    this.sources.set(trackSid, { identity, node, feeder });
  }

  /** Stops one track's sound; the participant's other tracks play on. */
  detach(trackSid: string): void {
    const source = this.sources.get(trackSid);
    if (!source) return;
    source.node.disconnect();
    source.feeder.srcObject = null;
    this.sources.delete(trackSid);
  }

  /** A participant left: all of its sources and its gain node go. */
  removeIdentity(identity: string): void {
    for (const [sid, source] of [...this.sources]) if (source.identity === identity) this.detach(sid);
    this.gains.get(identity)?.disconnect();
    this.gains.delete(identity);
  }

  setGain(identity: string, gain: number): void {
    const node = this.gains.get(identity);
    if (node) node.gain.value = gain;
  }

  identities(): string[] {
    return [...this.gains.keys()];
  }

  /** The speaker the graph plays on; "" is the system default. Failures leave the previous one. */
  async setSink(deviceId: string): Promise<void> {
    this.sinkId = deviceId;
    await this.output?.setSinkId?.(deviceId).catch(() => undefined);
  }

  close(): void {
    for (const sid of [...this.sources.keys()]) this.detach(sid);
    for (const node of this.gains.values()) node.disconnect();
    this.gains.clear();
    if (this.output) {
      this.output.pause();
      this.output.srcObject = null;
      this.output.remove();
    }
    this.output = null;
    this.destination = null;
    const ctx = this.ctx;
    this.ctx = null;
    void ctx?.close().catch(() => undefined);
  }

  private context(): AudioContext {
    if (this.ctx) return this.ctx;
    const ctx = this.env.createContext();
    this.ctx = ctx;
    this.destination = ctx.createMediaStreamDestination();
    const output = this.env.createElement();
    output.dataset.mediaOutput = 'true';
    output.hidden = true;
    output.srcObject = this.destination.stream;
    if (this.sinkId) void output.setSinkId?.(this.sinkId).catch(() => undefined);
    document.body.appendChild(output);
    void output.play().catch(() => undefined);
    this.output = output;
    return ctx;
  }

  private gainFor(identity: string, gain: number): GainNode {
    let node = this.gains.get(identity);
    if (!node) {
      node = this.context().createGain();
      node.gain.value = gain;
      node.connect(this.destination as MediaStreamAudioDestinationNode);
      this.gains.set(identity, node);
    }
    return node;
  }
}
