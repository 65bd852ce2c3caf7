import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browserAudioGraphEnvironment, preferSmallestPlayoutDelay, RemoteAudioGraph, type AudioGraphEnvironment } from './RemoteAudioGraph';

// A WebAudio stand-in that records which node feeds which.
class FakeNode {
  outputs = new Set<FakeNode>();
  gain = { value: 1 };
  constructor(readonly name: string) {}
  connect(target: FakeNode) {
    this.outputs.add(target);
    return target;
  }
  disconnect() {
    this.outputs.clear();
  }
}

function fakeEnvironment() {
  const sources: FakeNode[] = [];
  const destination = Object.assign(new FakeNode('destination'), { stream: { id: 'mixed' } });
  const elements: HTMLAudioElement[] = [];
  const ctx = {
    state: 'running',
    createMediaStreamDestination: () => destination,
    createGain: () => new FakeNode('gain'),
    createMediaStreamSource: (stream: { tracks: { id: string }[] }) => {
      const node = new FakeNode(`source:${stream.tracks[0].id}`);
      sources.push(node);
      return node;
    },
    resume: () => Promise.resolve(),
    close: vi.fn(() => Promise.resolve()),
  };
  const env: AudioGraphEnvironment = {
    createContext: () => ctx as unknown as AudioContext,
    createElement: () => {
      const element = document.createElement('audio');
      element.play = () => Promise.resolve();
      // The stand-in streams are plain objects, which the DOM's own setter refuses.
      Object.defineProperty(element, 'srcObject', { value: null, writable: true });
      element.setSinkId = vi.fn(() => Promise.resolve());
      elements.push(element);
      return element;
    },
  };
  return { env, ctx, sources, destination, elements };
}

const track = (id: string) => ({ id }) as MediaStreamTrack;
const live = (sources: FakeNode[]) => sources.filter((s) => s.outputs.size > 0).map((s) => s.name);

describe('remote audio graph', () => {
  beforeEach(() => {
    vi.stubGlobal('MediaStream', class {
      constructor(readonly tracks: { id: string }[]) {}
    });
  });
  afterEach(() => vi.unstubAllGlobals());

  it("a sharer's screen audio plays beside their voice through the same gain, and the voice stays when the share ends", () => {
    const { env, sources } = fakeEnvironment();
    const graph = new RemoteAudioGraph(env);
    graph.attach('ayse', 'TR_voice', track('voice'), 1);
    graph.attach('ayse', 'TR_screen', track('screen'), 1);
    expect(live(sources)).toEqual(['source:voice', 'source:screen']);
    const [voice, screen] = sources;
    expect([...voice.outputs][0]).toBe([...screen.outputs][0]);

    graph.detach('TR_screen');
    expect(live(sources)).toEqual(['source:voice']);
  });

  it('gains are per person, and a person who leaves takes all of their sources along', () => {
    const { env, sources } = fakeEnvironment();
    const graph = new RemoteAudioGraph(env);
    graph.attach('ayse', 'TR_1', track('a1'), 0.5);
    graph.attach('mert', 'TR_2', track('m1'), 1);
    graph.setGain('mert', 2);
    const gainOf = (name: string) => [...sources.find((s) => s.name === name)!.outputs][0].gain.value;
    expect([gainOf('source:a1'), gainOf('source:m1')]).toEqual([0.5, 2]);

    graph.removeIdentity('ayse');
    expect(live(sources)).toEqual(['source:m1']);
    expect(graph.identities()).toEqual(['mert']);
  });

  it('plays the mix on the chosen speaker, also when the choice came before the first voice', async () => {
    const { env, elements } = fakeEnvironment();
    const graph = new RemoteAudioGraph(env);
    await graph.setSink('headset');
    graph.attach('ayse', 'TR_1', track('a1'), 1);
    const output = elements.find((e) => e.dataset.mediaOutput === 'true');
    expect(output?.setSinkId).toHaveBeenCalledWith('headset');
    await graph.setSink('speakers');
    expect(output?.setSinkId).toHaveBeenLastCalledWith('speakers');
    // Each remote track also plays in a muted element, which Chromium needs to feed WebAudio.
    expect(elements.filter((e) => e !== output).every((e) => e.muted)).toBe(true);
  });

  it('closing disconnects everything, closes the context and removes the output', () => {
    const { env, ctx, sources, elements } = fakeEnvironment();
    const graph = new RemoteAudioGraph(env);
    graph.attach('ayse', 'TR_1', track('a1'), 1);
    graph.close();
    expect(live(sources)).toEqual([]);
    expect(ctx.close).toHaveBeenCalled();
    expect(elements.some((e) => e.isConnected)).toBe(false);
  });

  it("the playback context asks for the output device's own low-latency buffer, at the media server's rate", () => {
    const made: AudioContextOptions[] = [];
    vi.stubGlobal('AudioContext', class {
      constructor(options: AudioContextOptions) {
        made.push(options);
      }
    });
    browserAudioGraphEnvironment.createContext();
    expect(made).toEqual([{ sampleRate: 48_000, latencyHint: 'interactive' }]);
  });
});

describe("a remote voice's playout delay", () => {
  // Fake receivers shaped as each engine has them: the knobs an engine lacks are absent, not undefined.
  const receiverWith = (knobs: Record<string, number | null>) => ({ ...knobs }) as unknown as RTCRtpReceiver & Record<string, unknown>;

  it.each([
    ['an engine with the standard target (milliseconds)', { jitterBufferTarget: null }, { jitterBufferTarget: 0 }],
    ["Chromium 102's non-standard hint (seconds)", { playoutDelayHint: null }, { playoutDelayHint: 0 }],
    ['an engine with both: the standard one only', { jitterBufferTarget: null, playoutDelayHint: null }, { jitterBufferTarget: 0, playoutDelayHint: null }],
    ['an engine that a call had raised', { jitterBufferTarget: 500 }, { jitterBufferTarget: 0 }],
    ['an engine with neither keeps its own', {}, {}],
  ])('%s', (_, knobs, expected) => {
    const receiver = receiverWith(knobs);
    preferSmallestPlayoutDelay(receiver);
    expect({ ...receiver }).toEqual(expected);
  });

  it('an engine that refuses the value, or a track without a receiver, leaves the voice playing', () => {
    const refusing = {
      get jitterBufferTarget() {
        return null;
      },
      set jitterBufferTarget(_: number | null) {
        throw new RangeError('out of range');
      },
    } as unknown as RTCRtpReceiver;
    expect(() => preferSmallestPlayoutDelay(refusing)).not.toThrow();
    expect(() => preferSmallestPlayoutDelay(undefined)).not.toThrow();
  });
});
