import type { ComponentChildren, JSX } from 'preact';
import { useGuardedPress } from '../../ui';

type DockButtonProps = Omit<JSX.HTMLAttributes<HTMLButtonElement>, 'onClick' | 'icon'> & {
  icon: ComponentChildren;
  /** The switch is on (camera live, screen shared): the primary look. */
  active?: boolean;
  /** Its panel is open; given only for a button that opens a panel, which then tells whether it is. */
  open?: boolean;
  onClick(): unknown;
  children: ComponentChildren;
};

/**
 * One of the dock's four room switches: an icon over a short label. A switch says its state through
 * `aria-pressed` (given by the caller, with a name that says what it switches), a panel's button
 * through `aria-expanded`: the label alone ("Kapat", "720p60") does not say what is on.
 */
export function DockButton({ icon, active = false, open, onClick, children, ...rest }: DockButtonProps) {
  const { busy, press } = useGuardedPress(onClick);
  return (
    <button
      {...rest}
      type="button"
      aria-expanded={open}
      aria-busy={busy || undefined}
      onClick={press}
      class={`t-smooth flex min-w-0 flex-col items-center gap-1 rounded-xl border px-1 py-1.5 text-[0.65625rem] font-semibold ${
        active ? 'border-transparent twilight:border-accent-text t-btn-primary' : open ? 'border-accent bg-accent-soft text-accent-text' : 'border-transparent bg-surface-2 text-ink-muted hover:bg-hover hover:text-ink'
      }`}
    >
      {icon}
      <span class="w-full truncate text-center">{children}</span>
    </button>
  );
}
