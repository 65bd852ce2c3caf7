// The four-slide product presentation beside the sign-in form. It turns every 5.5 s while the
// pointer and the keyboard focus are elsewhere and the window is in front; hovering, focusing one
// of its controls (or the window going to the back) stops it, coming back starts a fresh full
// interval, and the dots and arrows move it without touching the timer. Its pause button stops it
// until pressed again. Someone who asked the system for less motion gets a carousel that stands
// still and turns only by its controls.

import { useEffect, useState } from 'preact/hooks';
import type { ComponentChildren } from 'preact';
import ChevronLeft from 'lucide-react/icons/chevron-left';
import ChevronRight from 'lucide-react/icons/chevron-right';
import Pause from 'lucide-react/icons/pause';
import Play from 'lucide-react/icons/play';
import { usePrefersReducedMotion } from '../../lib/reducedMotion';
import { useWindowActive } from '../../lib/useWindowActive';
import { SLIDES } from './carouselSlides';

export const CAROUSEL_INTERVAL_MS = 5_500;

export function AuthCarousel() {
  const [current, setCurrent] = useState(0);
  const [hovered, setHovered] = useState(false);
  const [focused, setFocused] = useState(false);
  const [paused, setPaused] = useState(false);
  const windowActive = useWindowActive();
  const reducedMotion = usePrefersReducedMotion();
  const turning = !paused && !hovered && !focused && windowActive && !reducedMotion;

  useEffect(() => {
    if (!turning) return undefined;
    const timer = setInterval(() => setCurrent((index) => (index + 1) % SLIDES.length), CAROUSEL_INTERVAL_MS);
    return () => clearInterval(timer);
  }, [turning]);

  const step = (by: number) => setCurrent((index) => (index + by + SLIDES.length) % SLIDES.length);
  const slide = SLIDES[current];

  return (
    <section
      class="flex w-full max-w-md flex-col gap-5"
      data-slide={current + 1}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
      onFocusIn={() => setFocused(true)}
      // Moving between its own dots and arrows keeps it still; leaving them lets it turn again.
      onFocusOut={(event) => setFocused(event.currentTarget.contains(event.relatedTarget as Node | null))}
    >
      <div class="t-card rounded-3xl p-5">{slide.picture}</div>
      <div class="flex flex-col gap-2">
        <span data-part="badge" class="w-fit rounded-full px-3 py-1 text-xs font-semibold bg-accent-soft text-accent-text">
          {slide.badge}
        </span>
        <h2 class="font-display text-2xl font-bold leading-tight">{slide.title}</h2>
        <p class="text-sm leading-relaxed text-ink-muted">
          {slide.description}
        </p>
      </div>
      <div class="flex items-center justify-between">
        <div class="flex items-center gap-2">
          {SLIDES.map((_slide, index) => (
            <Dot key={index} index={index} active={index === current} onSelect={() => setCurrent(index)} />
          ))}
        </div>
        <div class="flex gap-2">
          {reducedMotion ? null : (
            <ArrowButton label={paused ? 'Oynat' : 'Durdur'} data-action="carousel-pause" onClick={() => setPaused((p) => !p)}>
              {paused ? <Play size={16} /> : <Pause size={16} />}
            </ArrowButton>
          )}
          <ArrowButton label="Önceki" onClick={() => step(-1)}>
            <ChevronLeft size={16} />
          </ArrowButton>
          <ArrowButton label="Sonraki" onClick={() => step(1)}>
            <ChevronRight size={16} />
          </ArrowButton>
        </div>
      </div>
    </section>
  );
}

function Dot({ index, active, onSelect }: { index: number; active: boolean; onSelect: () => void }) {
  return (
    <button
      type="button"
      aria-label={`Adım ${index + 1}`}
      aria-current={active ? 'step' : undefined}
      class={`t-smooth h-2 rounded-full ${active ? 'w-6 bg-accent' : 'w-2 bg-line-control'}`}
      onClick={onSelect}
    />
  );
}

function ArrowButton({ label, onClick, children, ...rest }: { label: string; onClick: () => void; children: ComponentChildren; 'data-action'?: string }) {
  return (
    <button
      {...rest}
      type="button"
      aria-label={label}
      class="t-card t-smooth flex h-8 w-8 items-center justify-center rounded-full text-ink-muted"
      onClick={onClick}
    >
      {children}
    </button>
  );
}
