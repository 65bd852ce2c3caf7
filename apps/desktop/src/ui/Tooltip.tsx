import type { ComponentChildren } from 'preact';

export type TooltipSide = 'right' | 'top' | 'bottom';

const SIDE_CLASSES: Record<TooltipSide, string> = {
  right: 'left-full top-1/2 ml-3 -translate-y-1/2',
  top: 'bottom-full left-1/2 mb-2 -translate-x-1/2',
  bottom: 'top-full left-1/2 mt-2 -translate-x-1/2',
};

/**
 * A label that shows while the pointer is over (or the keyboard is inside) its child. The child keeps
 * its own accessible name; the bubble is decoration and hidden from screen readers.
 */
export function Tooltip({ text, side = 'right', children }: { text: string; side?: TooltipSide; children: ComponentChildren }) {
  return (
    <span class="group relative inline-flex">
      {children}
      <span
        aria-hidden="true"
        class={`pointer-events-none absolute z-[60] hidden whitespace-nowrap rounded-lg bg-slate-900 px-2.5 py-1.5 text-xs font-semibold text-white shadow-lg group-hover:block group-focus-within:block ${SIDE_CLASSES[side]}`}
      >
        {text}
      </span>
    </span>
  );
}
