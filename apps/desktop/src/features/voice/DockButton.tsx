import type { ComponentChildren, JSX } from 'preact';
import { useGuardedPress } from '../../ui';

type DockButtonProps = Omit<JSX.HTMLAttributes<HTMLButtonElement>, 'onClick' | 'icon'> & {
  icon: ComponentChildren;
  /** The switch is on (camera live, screen shared): the primary look. */
  active?: boolean;
  /** Its panel is open. */
  open?: boolean;
  onClick(): unknown;
  children: ComponentChildren;
};

/** One of the dock's four room switches: an icon over a short label. */
export function DockButton({ icon, active = false, open = false, onClick, children, ...rest }: DockButtonProps) {
  const { busy, press } = useGuardedPress(onClick);
  return (
    <button
      {...rest}
      type="button"
      aria-pressed={active || open || undefined}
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
