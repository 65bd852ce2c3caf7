import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ToneSynth } from './ToneSynth';

// A recording stand-in for the browser's audio context: it keeps every node made and every automation
// call, so a test can read back exactly what would have sounded.
type Call = [name: string, ...args: unknown[]];

class FakeParam {
  calls: Call[] = [];
  setValueAtTime(v: number, t: number) {
    this.calls.push(['set', v, t]);
  }
  exponentialRampToValueAtTime(v: number, t: number) {
    this.calls.push(['ramp', v, t]);
  }
}

class FakeNode {
  connectedTo: unknown[] = [];
  connect(target: unknown) {
    this.connectedTo.push(target);
  }
}

class FakeOscillator extends FakeNode {
  type = 'sine';
  frequency = new FakeParam();
  startedAt: number | null = null;
  stoppedAt: number | null = null;
  start(t: number) {
    this.startedAt = t;
  }
  stop(t: number) {
    this.stoppedAt = t;
  }
}

class FakeGain extends FakeNode {
  gain = new FakeParam();
}

class FakeAudioContext {
  static made: FakeAudioContext[] = [];
  currentTime = 10;
  state: 'suspended' | 'running' = 'running';
  destination = { name: 'destination' };
  oscillators: FakeOscillator[] = [];
  gains: FakeGain[] = [];
  resumes = 0;
  /** How a resume goes: at once, never (no gesture, no device), or when the test lets it. */
  static resumeWith: 'at once' | 'never' | 'by hand' = 'at once';
  letResume: (() => void) | null = null;
  constructor() {
    FakeAudioContext.made.push(this);
  }
  createOscillator() {
    const o = new FakeOscillator();
    this.oscillators.push(o);
    return o;
  }
  createGain() {
    const g = new FakeGain();
    this.gains.push(g);
    return g;
  }
  resume() {
    this.resumes += 1;
    if (FakeAudioContext.resumeWith === 'never') return new Promise<void>(() => undefined);
    const start = () => void (this.state = 'running');
    if (FakeAudioContext.resumeWith === 'at once') {
      start();
      return Promise.resolve();
    }
    return new Promise<void>((resolve) => (this.letResume = () => (start(), resolve())));
  }
}

interface HeardTone {
  frequency: number;
  duration: number;
  delay: number;
  waveform: string;
  peak: number;
}

// Reads each oscillator back into the five numbers of a tone, checking on the way that the envelope
// and the wiring have the shape every tone must have (15 ms attack, decay to the floor, 20 ms tail).
function heard(ctx: FakeAudioContext): HeardTone[] {
  return ctx.oscillators.map((osc, i) => {
    const gain = ctx.gains[i];
    const [[, freq, at]] = osc.frequency.calls as [[string, number, number]];
    const [set, attack, decay] = gain.gain.calls as [string, number, number][];
    const start = at - ctx.currentTime;
    const duration = decay[2] - at;
    expect(set).toEqual(['set', 0.0001, at]);
    expect(attack[0]).toBe('ramp');
    expect(attack[2]).toBeCloseTo(at + 0.015, 9);
    expect(decay[1]).toBe(0.0001);
    expect(osc.startedAt).toBe(at);
    expect(osc.stoppedAt).toBeCloseTo(at + duration + 0.02, 9);
    expect(osc.connectedTo).toEqual([gain]);
    expect(gain.connectedTo).toEqual([ctx.destination]);
    return {
      frequency: freq,
      duration: Number(duration.toFixed(6)),
      delay: Number(start.toFixed(6)),
      waveform: osc.type,
      peak: attack[1],
    };
  });
}

const t = (frequency: number, duration: number, delay: number, waveform: string, peak: number): HeardTone => ({
  frequency,
  duration,
  delay,
  waveform,
  peak,
});

const ring = [
  t(587.33, 0.16, 0, 'sine', 0.09),
  t(880, 0.16, 0.14, 'sine', 0.09),
  t(1174.66, 0.28, 0.28, 'triangle', 0.08),
  t(880, 0.18, 0.56, 'sine', 0.075),
  t(1174.66, 0.32, 0.72, 'triangle', 0.085),
];
const ringback = [
  t(523.25, 0.16, 0, 'sine', 0.08),
  t(659.25, 0.16, 0.14, 'sine', 0.08),
  t(783.99, 0.2, 0.28, 'triangle', 0.075),
  t(659.25, 0.18, 0.56, 'sine', 0.07),
  t(523.25, 0.24, 0.74, 'sine', 0.065),
];
const defaultJoin = [t(440, 0.09, 0, 'sine', 0.06), t(660, 0.13, 0.07, 'sine', 0.06)];

const sounds: [name: string, play: (s: ToneSynth) => void, tones: HeardTone[]][] = [
  ['message', (s) => s.playMessage(), [t(740, 0.09, 0, 'sine', 0.05), t(988, 0.12, 0.06, 'sine', 0.045)]],
  ['ptt on', (s) => s.playPttOn(), [t(620, 0.045, 0, 'triangle', 0.05)]],
  ['ptt off', (s) => s.playPttOff(), [t(420, 0.045, 0, 'triangle', 0.04)]],
  ['mute', (s) => s.playMute(true), [t(360, 0.08, 0, 'sine', 0.06), t(260, 0.1, 0.05, 'sine', 0.05)]],
  ['unmute', (s) => s.playMute(false), [t(440, 0.08, 0, 'sine', 0.06), t(587, 0.1, 0.05, 'sine', 0.05)]],
  ['voice leave', (s) => s.playVoiceLeave(), [t(520, 0.09, 0, 'sine', 0.06), t(350, 0.14, 0.07, 'sine', 0.05)]],
  ['join, no id', (s) => s.playVoiceJoin(), defaultJoin],
  ['join default', (s) => s.playVoiceJoin('default'), defaultJoin],
  ['join unknown id', (s) => s.playVoiceJoin('trumpet'), defaultJoin],
  ['join none', (s) => s.playVoiceJoin('none'), []],
  [
    'join aurora',
    (s) => s.playVoiceJoin('aurora'),
    [t(523.25, 0.16, 0, 'sine', 0.06), t(659.25, 0.18, 0.08, 'sine', 0.06), t(1046.5, 0.28, 0.16, 'triangle', 0.055)],
  ],
  [
    'join cyber',
    (s) => s.playVoiceJoin('cyber'),
    [t(440, 0.07, 0, 'sawtooth', 0.035), t(880, 0.09, 0.06, 'triangle', 0.05), t(1318.5, 0.16, 0.12, 'sine', 0.055)],
  ],
  [
    'join crystal',
    (s) => s.playVoiceJoin('crystal'),
    [t(880, 0.14, 0, 'sine', 0.05), t(1174.66, 0.18, 0.07, 'sine', 0.05), t(1760, 0.26, 0.14, 'sine', 0.045)],
  ],
  [
    'pad gg',
    (s) => s.playSoundboardPad('gg'),
    [
      t(523.25, 0.12, 0, 'triangle', 0.09),
      t(659.25, 0.12, 0.09, 'triangle', 0.09),
      t(783.99, 0.14, 0.18, 'triangle', 0.09),
      t(1046.5, 0.28, 0.27, 'sine', 0.1),
    ],
  ],
  [
    'pad horn',
    (s) => s.playSoundboardPad('horn'),
    [t(466.16, 0.11, 0, 'sawtooth', 0.07), t(466.16, 0.11, 0.13, 'sawtooth', 0.07), t(466.16, 0.34, 0.26, 'sawtooth', 0.08)],
  ],
  ['pad alert', (s) => s.playSoundboardPad('alert'), [t(880, 0.08, 0, 'square', 0.05), t(1174.66, 0.12, 0.09, 'square', 0.05)]],
  [
    'pad clap',
    (s) => s.playSoundboardPad('clap'),
    [t(320, 0.05, 0, 'triangle', 0.08), t(480, 0.05, 0.06, 'triangle', 0.08), t(640, 0.08, 0.12, 'triangle', 0.08)],
  ],
  ['unknown pad', (s) => s.playSoundboardPad('airhorn'), []],
  [
    'call connected',
    (s) => s.playCallConnectedChime(),
    [t(587.33, 0.12, 0, 'sine', 0.095), t(880, 0.16, 0.09, 'sine', 0.1), t(1174.66, 0.34, 0.18, 'triangle', 0.09)],
  ],
  ['call declined', (s) => s.playCallDeclined(), [t(480, 0.14, 0, 'sine', 0.07), t(340, 0.22, 0.15, 'sine', 0.07)]],
  [
    'quest claimed',
    (s) => s.playQuestClaimed(),
    [
      t(523.25, 0.11, 0, 'triangle', 0.085),
      t(659.25, 0.11, 0.09, 'triangle', 0.085),
      t(783.99, 0.13, 0.18, 'triangle', 0.09),
      t(1046.5, 0.34, 0.28, 'sine', 0.1),
    ],
  ],
  ['incoming ring, first phrase', (s) => s.startIncomingRingtone(), ring],
  ['outgoing ringback, first phrase', (s) => s.startOutgoingRingback(), ringback],
];

function onlyContext(): FakeAudioContext {
  expect(FakeAudioContext.made).toHaveLength(1);
  return FakeAudioContext.made[0];
}

describe('ToneSynth', () => {
  let synth: ToneSynth;

  beforeEach(() => {
    vi.useFakeTimers();
    FakeAudioContext.made = [];
    FakeAudioContext.resumeWith = 'at once';
    vi.stubGlobal('AudioContext', FakeAudioContext);
    synth = new ToneSynth();
  });

  afterEach(() => {
    synth.stopRingtone();
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it.each(sounds)('%s plays its tones', (_name, play, expected) => {
    play(synth);
    const ctx = FakeAudioContext.made[0];
    expect(ctx ? heard(ctx) : []).toEqual(expected);
  });

  it('makes one context for the page and reuses it', () => {
    synth.playMessage();
    synth.playPttOn();
    expect(onlyContext().oscillators).toHaveLength(3);
  });

  describe('a context that is not running', () => {
    const suspended = () => {
      synth.playPttOn();
      const ctx = onlyContext();
      ctx.state = 'suspended';
      ctx.resumes = 0;
      ctx.oscillators = [];
      return ctx;
    };

    it('plays the sound once a resume has started it', async () => {
      const ctx = suspended();
      synth.playPttOff();
      expect(ctx.oscillators).toHaveLength(0);
      await vi.advanceTimersByTimeAsync(0);
      expect(ctx.resumes).toBe(1);
      expect(ctx.oscillators).toHaveLength(1);
    });

    it('that never starts: a thousand messages schedule nothing and ask for one resume', async () => {
      FakeAudioContext.resumeWith = 'never';
      const ctx = suspended();
      for (let i = 0; i < 1_000; i += 1) synth.playMessage();
      await vi.advanceTimersByTimeAsync(10_000);
      expect(ctx.oscillators).toHaveLength(0);
      expect(ctx.resumes).toBe(1);
    });

    it.each([
      ['soon', 100, 2],
      ['too late', 2_000, 0],
    ])('that starts %s: only the newest sound waiting plays, and only when it is not late', async (_name, after, tones) => {
      FakeAudioContext.resumeWith = 'by hand';
      const ctx = suspended();
      for (let i = 0; i < 50; i += 1) synth.playPttOff();
      synth.playMessage();
      await vi.advanceTimersByTimeAsync(after);
      ctx.letResume?.();
      await vi.advanceTimersByTimeAsync(0);
      expect(ctx.resumes).toBe(1);
      expect(ctx.oscillators).toHaveLength(tones);
      synth.playPttOn();
      expect(ctx.oscillators).toHaveLength(tones + 1);
    });
  });

  it('falls back to the prefixed context of older engines', () => {
    vi.stubGlobal('AudioContext', undefined);
    vi.stubGlobal('webkitAudioContext', FakeAudioContext);
    synth.playMessage();
    expect(onlyContext().oscillators).toHaveLength(2);
  });

  it('stays silent without any audio support', () => {
    vi.stubGlobal('AudioContext', undefined);
    expect(() => synth.playMessage()).not.toThrow();
    expect(FakeAudioContext.made).toHaveLength(0);
  });

  it('stays silent when the engine refuses a node', () => {
    synth.playPttOn();
    const ctx = onlyContext();
    ctx.createOscillator = () => {
      throw new Error('NotSupportedError');
    };
    expect(() => synth.playMessage()).not.toThrow();
  });

  describe('ringing', () => {
    it.each([
      ['incoming ring', (s: ToneSynth) => s.startIncomingRingtone(), 2200, ring.length],
      ['outgoing ringback', (s: ToneSynth) => s.startOutgoingRingback(), 1950, ringback.length],
    ])('%s repeats its phrase every %i ms', (_name, start, everyMs, phraseLength) => {
      start(synth);
      const ctx = onlyContext();
      vi.advanceTimersByTime(everyMs - 1);
      expect(ctx.oscillators).toHaveLength(phraseLength);
      vi.advanceTimersByTime(1);
      expect(ctx.oscillators).toHaveLength(2 * phraseLength);
      vi.advanceTimersByTime(everyMs * 3);
      expect(ctx.oscillators).toHaveLength(5 * phraseLength);
    });

    it('runs one ring at a time: the ringback replaces the incoming ring', () => {
      synth.startIncomingRingtone();
      synth.startOutgoingRingback();
      const ctx = onlyContext();
      ctx.oscillators = [];
      ctx.gains = [];
      vi.advanceTimersByTime(2200 * 3);
      // Three ringback phrases (at 1950, 3900 and 5850 ms) and no incoming phrase at all.
      expect(vi.getTimerCount()).toBe(1);
      expect(heard(ctx)).toEqual([...ringback, ...ringback, ...ringback]);
    });

    it.each([
      ['stopRingtone', (s: ToneSynth) => s.stopRingtone(), 0],
      ['the connected chime', (s: ToneSynth) => s.playCallConnectedChime(), 3],
      ['the declined sound', (s: ToneSynth) => s.playCallDeclined(), 2],
    ])('%s ends the ring', (_name, stop, ownTones) => {
      synth.startIncomingRingtone();
      const ctx = onlyContext();
      ctx.oscillators = [];
      stop(synth);
      vi.advanceTimersByTime(10_000);
      expect(vi.getTimerCount()).toBe(0);
      expect(ctx.oscillators).toHaveLength(ownTones);
    });

    it('a ring started while disabled sounds from the next repetition once enabled', () => {
      synth.setEnabled(false);
      synth.startIncomingRingtone();
      vi.advanceTimersByTime(2200);
      expect(FakeAudioContext.made).toHaveLength(0);
      synth.setEnabled(true);
      vi.advanceTimersByTime(2200);
      expect(heard(onlyContext())).toEqual(ring);
    });
  });

  it('makes no audio context at all while disabled', () => {
    synth.setEnabled(false);
    for (const [, play] of sounds) play(synth);
    vi.advanceTimersByTime(10_000);
    expect(FakeAudioContext.made).toHaveLength(0);
  });

  it('is silent after disabling and sounds again after enabling', () => {
    synth.playPttOn();
    const ctx = onlyContext();
    synth.setEnabled(false);
    synth.playMessage();
    expect(ctx.oscillators).toHaveLength(1);
    synth.setEnabled(true);
    synth.playMessage();
    expect(ctx.oscillators).toHaveLength(3);
  });
});
