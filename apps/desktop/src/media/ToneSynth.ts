import {
  RING_PHRASES,
  SOUNDS,
  entrancePhrase,
  soundboardPhrase,
  type Phrase,
  type RingPhrase,
  type Tone,
} from './ToneSynthSounds';

/** The near-silent floor of every envelope: exponential ramps cannot start or end at zero. */
const SILENT_GAIN = 0.0001;
const ATTACK_SECONDS = 0.015;
/** Quiet tail before the oscillator stops, so the decay never ends in a click. */
const TAIL_SECONDS = 0.02;
/** A sound that waited longer than this for the audio to start is no longer worth playing. */
export const LATE_SOUND_MS = 500;

type AudioContextConstructor = new () => AudioContext;

declare global {
  interface Window {
    webkitAudioContext?: AudioContextConstructor;
  }
}

function audioContextConstructor(): AudioContextConstructor | null {
  if (typeof window === 'undefined') return null;
  return window.AudioContext ?? window.webkitAudioContext ?? null;
}

export class ToneSynth {
  private ctx: AudioContext | null = null;
  private enabled = true;
  // While the context cannot play: the one resume asked for, and the newest sound waiting for it.
  private resuming: Promise<void> | null = null;
  private waiting: { phrase: Phrase; at: number } | null = null;
  private ringInterval: ReturnType<typeof setInterval> | null = null;

  get isEnabled(): boolean {
    return this.enabled;
  }

  setEnabled(on: boolean): void {
    this.enabled = on;
  }

  playMessage(): void {
    this.playPhrase(SOUNDS.message);
  }

  playPttOn(): void {
    this.playPhrase(SOUNDS.pttOn);
  }

  playPttOff(): void {
    this.playPhrase(SOUNDS.pttOff);
  }

  playMute(muted: boolean): void {
    this.playPhrase(muted ? SOUNDS.mute : SOUNDS.unmute);
  }

  playVoiceLeave(): void {
    this.playPhrase(SOUNDS.voiceLeave);
  }

  playVoiceJoin(entranceSound: string = 'default'): void {
    this.playPhrase(entrancePhrase(entranceSound));
  }

  playSoundboardPad(pad: string): void {
    this.playPhrase(soundboardPhrase(pad));
  }

  startIncomingRingtone(): void {
    this.startRing(RING_PHRASES.incoming);
  }

  startOutgoingRingback(): void {
    this.startRing(RING_PHRASES.ringback);
  }

  stopRingtone(): void {
    if (this.ringInterval !== null) {
      clearInterval(this.ringInterval);
      this.ringInterval = null;
    }
  }

  playCallConnectedChime(): void {
    this.stopRingtone();
    this.playPhrase(SOUNDS.callConnected);
  }

  playCallDeclined(): void {
    this.stopRingtone();
    this.playPhrase(SOUNDS.callDeclined);
  }

  playQuestClaimed(): void {
    this.playPhrase(SOUNDS.questClaimed);
  }

  // The timer keeps running while sounds are off, so a ring that started silent is heard from the
  // next repetition once the user switches sounds back on.
  private startRing(ring: RingPhrase): void {
    this.stopRingtone();
    this.playPhrase(ring.tones);
    this.ringInterval = setInterval(() => this.playPhrase(ring.tones), ring.everyMs);
  }

  private playPhrase(phrase: Phrase): void {
    if (phrase.length === 0) return;
    const ctx = this.ensureCtx();
    if (!ctx) return;
    if (ctx.state === 'running') {
      for (const t of phrase) this.playTone(ctx, t);
      return;
    }
    // A context that is not running (no user gesture yet, no audio device) has a clock that stands
    // still: tones scheduled on it would never end, each keeping its nodes, and would all sound at
    // once if it ever started. Only the newest sound waits, for one resume, and only briefly.
    this.waiting = { phrase, at: Date.now() };
    if (this.resuming) return;
    this.resuming = ctx.resume().then(
      () => {
        this.resuming = null;
        const waiting = this.waiting;
        this.waiting = null;
        const waited = waiting ? Date.now() - waiting.at : Infinity;
        if (waiting && this.enabled && ctx.state === 'running' && waited >= 0 && waited <= LATE_SOUND_MS) {
          for (const t of waiting.phrase) this.playTone(ctx, t);
        }
      },
      () => {
        this.resuming = null;
        this.waiting = null;
      },
    );
  }

  private ensureCtx(): AudioContext | null {
    if (!this.enabled) return null;
    if (!this.ctx) {
      const Ctor = audioContextConstructor();
      if (!Ctor) return null;
      try {
        this.ctx = new Ctor();
      } catch {
        return null;
      }
    }
    return this.ctx;
  }

  private playTone(ctx: AudioContext, t: Tone): void {
    try {
      const start = ctx.currentTime + t.delay;
      const osc = ctx.createOscillator();
      osc.type = t.waveform;
      osc.frequency.setValueAtTime(t.frequency, start);
      const gain = ctx.createGain();
      gain.gain.setValueAtTime(SILENT_GAIN, start);
      gain.gain.exponentialRampToValueAtTime(t.peak, start + ATTACK_SECONDS);
      gain.gain.exponentialRampToValueAtTime(SILENT_GAIN, start + t.duration);
      osc.connect(gain);
      gain.connect(ctx.destination);
      osc.start(start);
      osc.stop(start + t.duration + TAIL_SECONDS);
    } catch {
      // A sound is never worth an error: an engine that refuses a node simply stays quiet.
    }
  }
}

/** The page-wide synthesizer; the client store switches it with the user's sound setting. */
export const toneSynth = new ToneSynth();
