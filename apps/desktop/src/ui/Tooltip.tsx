import type { ComponentChildren } from 'preact';
import { useEffect, useState } from 'preact/hooks';
import { isFocusReturning } from './dialogStack';

export type TooltipSide = 'right' | 'top' | 'bottom';

interface Spot {
  top: number;
  left: number;
}

const GAP_PX = 12;

// The bubble is placed against the window, so a scrolling column (the rail) does not clip it.
const PLACE: Record<TooltipSide, (box: DOMRect) => Spot> = {
  right: (box) => ({ top: box.top + box.height / 2, left: box.right + GAP_PX }),
  top: (box) => ({ top: box.top - GAP_PX / 2, left: box.left + box.width / 2 }),
  bottom: (box) => ({ top: box.bottom + GAP_PX / 2, left: box.left + box.width / 2 }),
};

const SHIFT: Record<TooltipSide, string> = {
  right: '-translate-y-1/2',
  top: '-translate-x-1/2 -translate-y-full',
  bottom: '-translate-x-1/2',
};

function keyboardFocus(target: EventTarget | null): boolean {
  try {
    return target instanceof Element && target.matches(':focus-visible');
  } catch {
    return false;
  }
}

/**
 * A label that shows while the pointer is over its child, or while the keyboard's focus is on it.
 * It never outlives the moment: a press on the control, Escape, the pointer or the focus leaving,
 * or the focus handed back by a closing dialog (the user did not move there) all leave it hidden.
 * The child keeps its own accessible name; the bubble is decoration and hidden from screen readers.
 */
export function Tooltip({ text, side = 'right', children }: { text: string; side?: TooltipSide; children: ComponentChildren }) {
  const [spot, setSpot] = useState<Spot | null>(null);
  const show = (anchor: HTMLElement) => setSpot(PLACE[side](anchor.getBoundingClientRect()));
  const hide = () => setSpot(null);

  useEffect(() => {
    if (!spot) return undefined;
    // Capture, and no claim on the event: the same Escape still reaches a dialog or a menu.
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setSpot(null);
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [spot]);

  // A box of its own around the control (a block, not a span: it holds a button, and its text must
  // not read as the label's).
  return (
    <div
      class="inline-flex"
      data-part="tooltip-anchor"
      onMouseEnter={(event) => show(event.currentTarget)}
      onMouseLeave={hide}
      onPointerDown={hide}
      onFocusIn={(event) => {
        if (!isFocusReturning() && keyboardFocus(event.target)) show(event.currentTarget);
      }}
      onFocusOut={hide}
    >
      {children}
      {spot ? (
        <span
          aria-hidden="true"
          data-part="tooltip"
          style={{ top: `${spot.top}px`, left: `${spot.left}px` }}
          class={`pointer-events-none fixed z-[60] whitespace-nowrap rounded-lg bg-slate-900 px-2.5 py-1.5 text-xs font-semibold text-white shadow-lg ring-1 ring-slate-700 ${SHIFT[side]}`}
        >
          {text}
        </span>
      ) : null}
    </div>
  );
}
