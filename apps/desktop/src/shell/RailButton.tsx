import type { ComponentChildren } from 'preact';
import { useState } from 'preact/hooks';

/** A rail button: a circle that turns into a soft square, with the indicator bar while active. */
export function RailButton({
  title,
  active = false,
  size = 2.75,
  tone = 'plain',
  part,
  onClick,
  children,
}: {
  title: string;
  active?: boolean;
  size?: number;
  tone?: 'plain' | 'primary' | 'emerald' | 'amber';
  part?: string;
  onClick: () => void;
  children: ComponentChildren;
}) {
  const toneClass = {
    plain: active ? 'bg-surface text-accent-text shadow-sm' : 'bg-surface text-ink-muted hover:text-accent-text',
    primary: 't-btn-primary',
    emerald: 'bg-emerald-700 text-white shadow-md',
    amber: 'bg-amber-700 text-white shadow-md animate-bounce',
  }[tone];
  // The rail's column scrolls, and a scrolling box clips what sticks out of it: the label is placed
  // against the window instead, beside the button, while the pointer or the keyboard is on it.
  const [tip, setTip] = useState<{ top: number; left: number } | null>(null);
  const showTip = (e: { currentTarget: HTMLElement }) => {
    const box = e.currentTarget.getBoundingClientRect();
    setTip({ top: box.top + box.height / 2, left: box.right + 12 });
  };
  const hideTip = () => setTip(null);
  // A click focuses the button too; the label follows the keyboard's focus only, so it does not stay
  // behind after the pointer has left.
  const showTipForKeyboard = (e: { currentTarget: HTMLElement }) => {
    if (e.currentTarget.matches(':focus-visible')) showTip(e);
  };
  return (
    <div class="relative flex w-full justify-center">
      {active ? (
        <span aria-hidden="true" class="absolute left-0 top-1/2 h-7 w-1 -translate-y-1/2 rounded-r-full t-accent-gradient-down" />
      ) : null}
      <button
        type="button"
        aria-label={title}
        aria-current={active ? 'page' : undefined}
        data-part={part}
        onClick={onClick}
        onMouseEnter={showTip}
        onMouseLeave={hideTip}
        onFocus={showTipForKeyboard}
        onBlur={hideTip}
        style={{ width: `${size}rem`, height: `${size}rem` }}
        class={`t-smooth flex items-center justify-center overflow-hidden border border-line text-sm font-bold ${
          active ? 'rounded-2xl' : 'rounded-full hover:rounded-2xl'
        } ${toneClass}`}
      >
        {children}
      </button>
      {tip ? (
        <span
          aria-hidden="true"
          style={{ top: `${tip.top}px`, left: `${tip.left}px` }}
          class="pointer-events-none fixed z-[60] -translate-y-1/2 whitespace-nowrap rounded-lg bg-slate-900 px-2.5 py-1.5 text-xs font-semibold text-white shadow-lg ring-1 ring-slate-700"
      >
          {title}
        </span>
      ) : null}
    </div>
  );
}
