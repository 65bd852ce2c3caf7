// Every sound of the interface, as data: short chords and arpeggios of enveloped oscillator tones.
// Nothing is shipped as an audio file, so the whole sound set costs a few hundred bytes.

export type Waveform = 'sine' | 'triangle' | 'sawtooth' | 'square';

export interface Tone {
  /** Hz */
  readonly frequency: number;
  /** seconds from the start of the tone to the end of its decay */
  readonly duration: number;
  /** seconds from now */
  readonly delay: number;
  readonly waveform: Waveform;
  readonly peak: number;
}

export type Phrase = readonly Tone[];

function tone(frequency: number, duration: number, delay: number, waveform: Waveform, peak: number): Tone {
  return { frequency, duration, delay, waveform, peak };
}

export const SOUNDS = {
  message: [tone(740, 0.09, 0, 'sine', 0.05), tone(988, 0.12, 0.06, 'sine', 0.045)],
  pttOn: [tone(620, 0.045, 0, 'triangle', 0.05)],
  pttOff: [tone(420, 0.045, 0, 'triangle', 0.04)],
  mute: [tone(360, 0.08, 0, 'sine', 0.06), tone(260, 0.1, 0.05, 'sine', 0.05)],
  unmute: [tone(440, 0.08, 0, 'sine', 0.06), tone(587, 0.1, 0.05, 'sine', 0.05)],
  voiceLeave: [tone(520, 0.09, 0, 'sine', 0.06), tone(350, 0.14, 0.07, 'sine', 0.05)],
  callConnected: [
    tone(587.33, 0.12, 0, 'sine', 0.095),
    tone(880, 0.16, 0.09, 'sine', 0.1),
    tone(1174.66, 0.34, 0.18, 'triangle', 0.09),
  ],
  callDeclined: [tone(480, 0.14, 0, 'sine', 0.07), tone(340, 0.22, 0.15, 'sine', 0.07)],
  questClaimed: [
    tone(523.25, 0.11, 0, 'triangle', 0.085),
    tone(659.25, 0.11, 0.09, 'triangle', 0.085),
    tone(783.99, 0.13, 0.18, 'triangle', 0.09),
    tone(1046.5, 0.34, 0.28, 'sine', 0.1),
  ],
} as const satisfies Record<string, Phrase>;

export const ENTRANCE_SOUND_IDS = ['default', 'aurora', 'cyber', 'crystal', 'none'] as const;
export type EntranceSoundId = (typeof ENTRANCE_SOUND_IDS)[number];

export const ENTRANCE_SOUNDS: Readonly<Record<EntranceSoundId, Phrase>> = {
  none: [],
  aurora: [
    tone(523.25, 0.16, 0, 'sine', 0.06),
    tone(659.25, 0.18, 0.08, 'sine', 0.06),
    tone(1046.5, 0.28, 0.16, 'triangle', 0.055),
  ],
  cyber: [
    tone(440, 0.07, 0, 'sawtooth', 0.035),
    tone(880, 0.09, 0.06, 'triangle', 0.05),
    tone(1318.5, 0.16, 0.12, 'sine', 0.055),
  ],
  crystal: [
    tone(880, 0.14, 0, 'sine', 0.05),
    tone(1174.66, 0.18, 0.07, 'sine', 0.05),
    tone(1760, 0.26, 0.14, 'sine', 0.045),
  ],
  default: [tone(440, 0.09, 0, 'sine', 0.06), tone(660, 0.13, 0.07, 'sine', 0.06)],
};

export const SOUNDBOARD_PAD_IDS = ['gg', 'horn', 'alert', 'clap'] as const;
export type SoundboardPadId = (typeof SOUNDBOARD_PAD_IDS)[number];

export const SOUNDBOARD_PADS: Readonly<Record<SoundboardPadId, Phrase>> = {
  gg: [
    tone(523.25, 0.12, 0, 'triangle', 0.09),
    tone(659.25, 0.12, 0.09, 'triangle', 0.09),
    tone(783.99, 0.14, 0.18, 'triangle', 0.09),
    tone(1046.5, 0.28, 0.27, 'sine', 0.1),
  ],
  horn: [
    tone(466.16, 0.11, 0, 'sawtooth', 0.07),
    tone(466.16, 0.11, 0.13, 'sawtooth', 0.07),
    tone(466.16, 0.34, 0.26, 'sawtooth', 0.08),
  ],
  alert: [tone(880, 0.08, 0, 'square', 0.05), tone(1174.66, 0.12, 0.09, 'square', 0.05)],
  clap: [
    tone(320, 0.05, 0, 'triangle', 0.08),
    tone(480, 0.05, 0.06, 'triangle', 0.08),
    tone(640, 0.08, 0.12, 'triangle', 0.08),
  ],
};

export interface RingPhrase {
  readonly tones: Phrase;
  readonly everyMs: number;
}

export const RING_PHRASES = {
  incoming: {
    everyMs: 2200,
    tones: [
      tone(587.33, 0.16, 0, 'sine', 0.09),
      tone(880, 0.16, 0.14, 'sine', 0.09),
      tone(1174.66, 0.28, 0.28, 'triangle', 0.08),
      tone(880, 0.18, 0.56, 'sine', 0.075),
      tone(1174.66, 0.32, 0.72, 'triangle', 0.085),
    ],
  },
  ringback: {
    everyMs: 1950,
    tones: [
      tone(523.25, 0.16, 0, 'sine', 0.08),
      tone(659.25, 0.16, 0.14, 'sine', 0.08),
      tone(783.99, 0.2, 0.28, 'triangle', 0.075),
      tone(659.25, 0.18, 0.56, 'sine', 0.07),
      tone(523.25, 0.24, 0.74, 'sine', 0.065),
    ],
  },
} as const satisfies Record<string, RingPhrase>;

export function entrancePhrase(id: string): Phrase {
  return (ENTRANCE_SOUND_IDS as readonly string[]).includes(id)
    ? ENTRANCE_SOUNDS[id as EntranceSoundId]
    : ENTRANCE_SOUNDS.default;
}

export function soundboardPhrase(pad: string): Phrase {
  return (SOUNDBOARD_PAD_IDS as readonly string[]).includes(pad) ? SOUNDBOARD_PADS[pad as SoundboardPadId] : [];
}
