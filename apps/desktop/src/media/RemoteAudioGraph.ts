// Every remote voice plays through one WebAudio graph: one source per remote audio track, all of a
// participant's sources into that participant's gain node, every gain node into one mix that plays on
// the chosen speaker. A sharer's screen audio is a second source beside their voice, never in its place.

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

/** The two ways the mix reaches a speaker. */
export type PlaybackRoute = 'context' | 'element';

/** "" and Chromium's "default" both name the system's default speaker. */
const isSystemDefault = (sinkId: string) => sinkId === '' || sinkId === 'default';

/**
 * Where the mix plays: straight out of the context whenever the context plays on the chosen speaker
 * (the system default, or an engine that moves a context to another speaker). Only another speaker on
 * an engine without that goes through a media element, whose own renderer and output buffer come after
 * the graph and add to what a listener waits for.
 */
export function playbackRoute(sinkId: string, contextChoosesSpeaker: boolean): PlaybackRoute {
  return isSystemDefault(sinkId) || contextChoosesSpeaker ? 'context' : 'element';
}

/** Newer engines move a context to another speaker; Chromium 102 has no such method. */
type SpeakerChoosingContext = AudioContext & { setSinkId?: (sinkId: string) => Promise<void> };

/** The element route: the mix as a stream, and the element that plays it on the chosen speaker. */
interface ElementOutput {
  destination: MediaStreamAudioDestinationNode;
  element: HTMLAudioElement;
}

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
  private ctx: SpeakerChoosingContext | null = null;
  /** Every participant's gain feeds this one node, so the whole mix changes route at once. */
  private mix: GainNode | null = null;
  /** Set while the mix plays through an element; otherwise it plays out of the context itself. */
  private output: ElementOutput | null = null;
  private sinkId = '';
  /** Each speaker choice takes a new number; an older one still waiting on its device gives way. */
  private sinkChoice = 0;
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

  /**
   * The speaker the graph plays on; "" is the system default. The mix moves between the two routes in
   * one step once the new speaker is ready, so no moment plays it twice or not at all. Failures leave
   * the previous speaker.
   */
  async setSink(deviceId: string): Promise<void> {
    this.sinkId = deviceId;
    const choice = ++this.sinkChoice;
    const ctx = this.ctx;
    if (!ctx) return;
    const current = () => this.ctx === ctx && this.sinkChoice === choice;
    if (playbackRoute(deviceId, Boolean(ctx.setSinkId)) === 'context') {
      if (ctx.setSinkId) {
        const moved = await ctx.setSinkId(isSystemDefault(deviceId) ? '' : deviceId).then(() => true, () => false);
        if (!moved) return;
      }
      if (current()) this.playOutOfContext(ctx);
      return;
    }
    if (this.output) {
      await this.output.element.setSinkId(deviceId).catch(() => undefined);
      return;
    }
    const output = this.elementOutput(ctx);
    const moved = await output.element.setSinkId(deviceId).then(() => true, () => false);
    if (moved && current() && !this.output) this.playThroughElement(ctx, output);
    else discard(output);
  }

  close(): void {
    for (const sid of [...this.sources.keys()]) this.detach(sid);
    for (const node of this.gains.values()) node.disconnect();
    this.gains.clear();
    this.stopElement();
    this.mix?.disconnect();
    this.mix = null;
    const ctx = this.ctx;
    this.ctx = null;
    void ctx?.close().catch(() => undefined);
  }

  private context(): AudioContext {
    if (this.ctx) return this.ctx;
    const ctx: SpeakerChoosingContext = this.env.createContext();
    this.ctx = ctx;
    const mix = ctx.createGain();
    this.mix = mix;
    const sinkId = this.sinkId;
    if (playbackRoute(sinkId, Boolean(ctx.setSinkId)) === 'element') {
      const output = this.elementOutput(ctx);
      void output.element.setSinkId(sinkId).catch(() => undefined);
      this.startElement(mix, output);
    } else {
      mix.connect(ctx.destination);
      if (!isSystemDefault(sinkId)) void ctx.setSinkId?.(sinkId).catch(() => undefined);
    }
    return ctx;
  }

  /** A stream of the context and an element ready to play it; nothing flows until the mix is routed there. */
  private elementOutput(ctx: AudioContext): ElementOutput {
    const destination = ctx.createMediaStreamDestination();
    const element = this.env.createElement();
    element.dataset.mediaOutput = 'true';
    element.hidden = true;
    element.srcObject = destination.stream;
    return { destination, element };
  }

  private startElement(mix: GainNode, output: ElementOutput): void {
    document.body.appendChild(output.element);
    void output.element.play().catch(() => undefined);
    mix.connect(output.destination);
    this.output = output;
  }

  /** Moves the mix onto the element in one step: the context's own output stops as the stream starts. */
  private playThroughElement(ctx: AudioContext, output: ElementOutput): void {
    const mix = this.mix as GainNode;
    this.startElement(mix, output);
    mix.disconnect(ctx.destination);
  }

  /** Moves the mix back out of the context itself in one step, and drops what the element still holds. */
  private playOutOfContext(ctx: AudioContext): void {
    if (!this.output) return;
    const mix = this.mix as GainNode;
    mix.connect(ctx.destination);
    mix.disconnect(this.output.destination);
    this.stopElement();
  }

  private stopElement(): void {
    const output = this.output;
    this.output = null;
    if (!output) return;
    output.element.pause();
    discard(output);
  }

  private gainFor(identity: string, gain: number): GainNode {
    let node = this.gains.get(identity);
    if (!node) {
      node = this.context().createGain();
      node.gain.value = gain;
      node.connect(this.mix as GainNode);
      this.gains.set(identity, node);
    }
    return node;
  }
}

/** An element output that plays no more: its stream ends and the element leaves the page. */
function discard(output: ElementOutput): void {
  output.destination.disconnect();
  output.element.srcObject = null;
  output.element.remove();
}
