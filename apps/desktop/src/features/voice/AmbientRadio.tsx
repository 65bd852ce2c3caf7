import { useEffect, useRef, useState } from 'preact/hooks';
import { Button } from '../../ui';
import { RADIO_NOTES, radioPeak } from './roomCollab';

const NOTE_EVERY_MS = 1200;
const CONTEXT_LIFETIME_MS = 1300;

/** One soft note in a short-lived audio context of its own. */
function playNote(frequency: number, volumePercent: number): void {
  const Context = window.AudioContext;
  if (!Context) return;
  const ctx = new Context();
  const now = ctx.currentTime;
  const oscillator = ctx.createOscillator();
  const gain = ctx.createGain();
  oscillator.type = 'sine';
  oscillator.frequency.value = frequency;
  gain.gain.setValueAtTime(0.0001, now);
  gain.gain.exponentialRampToValueAtTime(Math.max(0.001, radioPeak(volumePercent)), now + 0.15);
  gain.gain.exponentialRampToValueAtTime(0.0001, now + 1.1);
  oscillator.connect(gain).connect(ctx.destination);
  oscillator.start(now);
  oscillator.stop(now + 1.15);
  setTimeout(() => void ctx.close().catch(() => undefined), CONTEXT_LIFETIME_MS);
}

/** A local melody loop: nothing is sent, and only its own button stops it. */
export function AmbientRadio() {
  const [volume, setVolume] = useState(35);
  const [playing, setPlaying] = useState(false);
  const timer = useRef<ReturnType<typeof setInterval> | null>(null);

  const stop = () => {
    if (timer.current !== null) clearInterval(timer.current);
    timer.current = null;
    setPlaying(false);
  };
  useEffect(() => stop, []);

  const start = () => {
    let counter = 0;
    // The volume is read when the radio starts.
    const at = volume;
    const next = () => playNote(RADIO_NOTES[counter++ % RADIO_NOTES.length], at);
    next();
    timer.current = setInterval(next, NOTE_EVERY_MS);
    setPlaying(true);
  };

  return (
    <div class="flex flex-col gap-3 rounded-xl border border-line bg-surface-2 p-4">
      <h3 class="font-display text-sm font-bold text-ink">📻 Tomiza Ortak Lo-Fi & Odaklanma Radyosu</h3>
      <p class="text-xs text-ink-muted">Sohbet ederken arka planda hafif ambiyans melodisi çalar; ses seviyesini kendin ayarlarsın.</p>
      <label class="flex items-center gap-3 text-xs text-ink-muted">
        Ses
        <input
          type="range"
          min={5}
          max={100}
          value={volume}
          onInput={(e) => setVolume(Number((e.currentTarget as HTMLInputElement).value))}
          class="flex-1 accent-[var(--t-accent)]"
        />
        <span class="w-8 tabular-nums">%{volume}</span>
      </label>
      <Button variant={playing ? 'danger' : 'primary'} data-action="radio" onClick={playing ? stop : start}>
        {playing ? 'Radyoyu Durdur' : 'Radyoyu Başlat'}
      </Button>
    </div>
  );
}
