import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browserAudioGraphEnvironment, playbackRoute, preferSmallestPlayoutDelay, RemoteAudioGraph, type AudioGraphEnvironment } from './RemoteAudioGraph';

// A WebAudio stand-in that records which node feeds which, and refuses to cut a connection that is
// not there, as WebAudio does.
class FakeNode {
  outputs = new Set<FakeNode>();
  gain = { value: 1 };
  constructor(readonly name: string) {}
  connect(target: FakeNode) {
    this.outputs.add(target);
    return target;
  }
  disconnect(target?: FakeNode) {
    if (!target) this.outputs.clear();
    else if (!this.outputs.delete(target)) throw new DOMException('not connected', 'InvalidAccessError');
  }
}

interface Device {
  settle(): void;
  fail(): void;
}

/**
 * The graph's surroundings. `contextSinks` gives the context a speaker choice of its own; `slowDevices`
 * makes each speaker choice wait until the test settles or fails it.
 */
function fakeEnvironment({ contextSinks = false, slowDevices = false } = {}) {
  const sources: FakeNode[] = [];
  const speaker = new FakeNode('speaker');
  const streams: (FakeNode & { stream: { id: string } })[] = [];
  const elements: HTMLAudioElement[] = [];
  const devices: Device[] = [];
  const choose = () =>
    slowDevices
      ? new Promise<void>((settle, fail) => devices.push({ settle, fail: () => fail(new DOMException('gone', 'NotFoundError')) }))
      : Promise.resolve();
  const ctx = {
    state: 'running',
    destination: speaker,
    createMediaStreamDestination: () => {
      const stream = Object.assign(new FakeNode('stream'), { stream: { id: `mixed${streams.length}` } });
      streams.push(stream);
      return stream;
    },
    createGain: () => new FakeNode('gain'),
    createMediaStreamSource: (stream: { tracks: { id: string }[] }) => {
      const node = new FakeNode(`source:${stream.tracks[0].id}`);
      sources.push(node);
      return node;
    },
    resume: () => Promise.resolve(),
    close: vi.fn(() => Promise.resolve()),
    ...(contextSinks ? { setSinkId: vi.fn(choose) } : {}),
  };
  const env: AudioGraphEnvironment = {
    createContext: () => ctx as unknown as AudioContext,
    createElement: () => {
      const element = document.createElement('audio');
      element.play = () => Promise.resolve();
      element.pause = vi.fn();
      // The stand-in streams are plain objects, which the DOM's own setter refuses.
      Object.defineProperty(element, 'srcObject', { value: null, writable: true });
      element.setSinkId = vi.fn(choose);
      elements.push(element);
      return element;
    },
  };
  /** Where the mix plays now: the context's own speaker, and the output elements playing a stream the mix feeds. */
  const routes = () => {
    const gain = [...sources[0].outputs][0];
    const mix = [...gain.outputs][0];
    const fed = streams.filter((stream) => mix.outputs.has(stream)).map((stream) => stream.stream.id);
    const playing = elements.filter((e) => e.isConnected && e.dataset.mediaOutput === 'true');
    return {
      speaker: mix.outputs.has(speaker),
      elements: playing.map((e) => ({ stream: (e.srcObject as { id: string } | null)?.id, fed: fed.includes((e.srcObject as { id: string }).id) })),
    };
  };
  const outputs = () => elements.filter((e) => e.dataset.mediaOutput === 'true');
  return { env, ctx, sources, elements, devices, routes, outputs };
}

const track = (id: string) => ({ id }) as MediaStreamTrack;
const live = (sources: FakeNode[]) => sources.filter((s) => s.outputs.size > 0).map((s) => s.name);
/** Lets the graph's awaited speaker choices run on. */
const settled = () => new Promise((resolve) => setTimeout(resolve, 0));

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

  it('closing disconnects everything, closes the context and removes the output', async () => {
    const { env, ctx, sources, elements } = fakeEnvironment();
    const graph = new RemoteAudioGraph(env);
    await graph.setSink('headset');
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

describe('where the mix plays', () => {
  beforeEach(() => {
    vi.stubGlobal('MediaStream', class {
      constructor(readonly tracks: { id: string }[]) {}
    });
  });
  afterEach(() => vi.unstubAllGlobals());

  it.each([
    ['the system default, as ""', '', false, 'context'],
    ["the system default, as Chromium's \"default\"", 'default', false, 'context'],
    ['another speaker, on an engine whose context cannot choose one', 'headset', false, 'element'],
    ['the system default, on an engine whose context chooses', '', true, 'context'],
    ['another speaker, on an engine whose context chooses', 'headset', true, 'context'],
  ] as const)('%s: %s', (_, sinkId, contextChooses, route) => {
    expect(playbackRoute(sinkId, contextChooses)).toBe(route);
  });

  it.each([
    ['the default speaker', '', false, { speaker: true, elements: [] }, undefined],
    ['another speaker, the context unable to choose', 'headset', false, { speaker: false, elements: [{ stream: 'mixed0', fed: true }] }, undefined],
    ['another speaker, the context choosing', 'headset', true, { speaker: true, elements: [] }, 'headset'],
  ] as const)('chosen before the first voice, %s plays from the first sample', async (_, sinkId, contextSinks, routes, contextSink) => {
    const { env, ctx, elements, outputs, routes: routesNow } = fakeEnvironment({ contextSinks });
    const graph = new RemoteAudioGraph(env);
    await graph.setSink(sinkId);
    graph.attach('ayse', 'TR_1', track('a1'), 1);
    expect(routesNow()).toEqual(routes);
    if (outputs().length) expect(outputs()[0].setSinkId).toHaveBeenCalledWith(sinkId);
    if (contextSink) expect(ctx.setSinkId).toHaveBeenCalledWith(contextSink);
    // Each remote track also plays in a muted element, which Chromium needs to feed WebAudio.
    expect(elements.filter((e) => !outputs().includes(e)).every((e) => e.muted)).toBe(true);
  });

  it('switched mid-call on an engine whose context cannot choose, the mix moves in one step and keeps its gains', async () => {
    const { env, sources, outputs, routes, devices } = fakeEnvironment({ slowDevices: true });
    const graph = new RemoteAudioGraph(env);
    graph.attach('ayse', 'TR_1', track('a1'), 2);
    expect(routes()).toEqual({ speaker: true, elements: [] });

    // Until the headset is ready the default speaker plays on, and the element plays nothing yet.
    const toHeadset = graph.setSink('headset');
    expect(routes()).toEqual({ speaker: true, elements: [] });
    devices[0].settle();
    await toHeadset;
    expect(routes()).toEqual({ speaker: false, elements: [{ stream: 'mixed0', fed: true }] });

    // Another speaker: the same element moves.
    const toSpeakers = graph.setSink('usb-speakers');
    devices[1].settle();
    await toSpeakers;
    expect(outputs()[0].setSinkId).toHaveBeenLastCalledWith('usb-speakers');
    expect(routes()).toEqual({ speaker: false, elements: [{ stream: 'mixed0', fed: true }] });

    // Back to the default: at once, and the element drops what it still holds.
    await graph.setSink('');
    expect(routes()).toEqual({ speaker: true, elements: [] });
    expect(outputs()[0].pause).toHaveBeenCalled();
    expect([...sources[0].outputs][0].gain.value).toBe(2);
  });

  it("a speaker that cannot be opened, or a choice overtaken while it waited, leaves the mix where the latest choice put it", async () => {
    const { env, routes, devices, outputs } = fakeEnvironment({ slowDevices: true });
    const graph = new RemoteAudioGraph(env);
    graph.attach('ayse', 'TR_1', track('a1'), 1);

    const gone = graph.setSink('unplugged');
    devices[0].fail();
    await gone;
    expect(routes()).toEqual({ speaker: true, elements: [] });

    const overtaken = graph.setSink('headset');
    await graph.setSink('');
    devices[1].settle();
    await overtaken;
    expect(routes()).toEqual({ speaker: true, elements: [] });
    expect(outputs().some((e) => e.isConnected)).toBe(false);

    const first = graph.setSink('headset');
    const second = graph.setSink('usb-speakers');
    devices[3].settle();
    await second;
    devices[2].settle();
    await first;
    await settled();
    expect(routes()).toEqual({ speaker: false, elements: [{ stream: 'mixed3', fed: true }] });
    expect(outputs().find((e) => e.isConnected)?.setSinkId).toHaveBeenCalledWith('usb-speakers');
  });

  it('on an engine whose context chooses, the mix never leaves the context and follows each choice back to the default', async () => {
    const { env, ctx, routes, outputs } = fakeEnvironment({ contextSinks: true });
    const graph = new RemoteAudioGraph(env);
    graph.attach('ayse', 'TR_1', track('a1'), 1);
    await graph.setSink('headset');
    await graph.setSink('default');
    expect(ctx.setSinkId?.mock.calls).toEqual([['headset'], ['']]);
    expect(routes()).toEqual({ speaker: true, elements: [] });
    expect(outputs()).toEqual([]);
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
