import type { ComponentChildren } from 'preact';
import { Tooltip } from '../../ui';

/** A rail button: a circle that turns into a soft square, with the indicator bar while active. */
export function RailButton({
  title,
  label = title,
  active = false,
  size = 2.75,
  tone = 'plain',
  part,
  onClick,
  children,
}: {
  title: string;
  /** The accessible name, when the button shows text of its own that the title does not hold. */
  label?: string;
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
  return (
    <div class="relative flex w-full justify-center">
      {active ? (
        <span aria-hidden="true" class="absolute left-0 top-1/2 h-7 w-1 -translate-y-1/2 rounded-r-full t-accent-gradient-down" />
      ) : null}
      {/* The label beside the button follows the pointer and the keyboard's focus, placed against the
          window since the rail's scrolling column would clip it. */}
      <Tooltip text={title}>
        <button
          type="button"
          aria-label={label}
          aria-current={active ? 'page' : undefined}
          data-part={part}
          onClick={onClick}
          style={{ width: `${size}rem`, height: `${size}rem` }}
          class={`t-smooth flex items-center justify-center overflow-hidden border border-line text-sm font-bold ${
            active ? 'rounded-2xl' : 'rounded-full hover:rounded-2xl'
          } ${toneClass}`}
        >
          {children}
        </button>
      </Tooltip>
    </div>
  );
}
