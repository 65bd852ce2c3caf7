import type { ComponentChildren, JSX } from 'preact';
import { useGuardedPress } from './Button';

export type IconButtonProps = Omit<JSX.HTMLAttributes<HTMLButtonElement>, 'onClick' | 'size' | 'label'> & {
  /** Read by screen readers and shown as the tooltip. */
  label: string;
  /** Side in rem; 2.75 rem is a 44 px button at 100 % zoom. */
  size?: number;
  active?: boolean;
  disabled?: boolean;
  onClick?: (event: MouseEvent) => unknown;
  children: ComponentChildren;
};

export function IconButton({ label, size = 2.25, active = false, disabled, onClick, class: extra, children, ...rest }: IconButtonProps) {
  const { busy, press } = useGuardedPress(onClick);
  return (
    <button
      {...rest}
      type="button"
      aria-label={label}
      title={label}
      disabled={disabled}
      aria-busy={busy || undefined}
      aria-pressed={active || undefined}
      onClick={press}
      style={{ width: `${size}rem`, height: `${size}rem` }}
      class={`t-smooth inline-flex shrink-0 items-center justify-center rounded-xl disabled:cursor-not-allowed disabled:opacity-50 ${
        active ? 'border border-accent bg-accent-soft text-accent-text' : 'text-ink-soft hover:bg-hover hover:text-ink'
      } ${typeof extra === 'string' ? extra : ''}`}
    >
      {children}
    </button>
  );
}
