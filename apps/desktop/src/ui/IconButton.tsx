import type { ComponentChildren, JSX } from 'preact';
import { useGuardedPress } from './Button';
import { useFocusSafeDisabled } from './focusSafeDisabled';

export type IconButtonProps = Omit<JSX.HTMLAttributes<HTMLButtonElement>, 'onClick' | 'size' | 'label'> & {
  /** Read by screen readers and shown as the tooltip. */
  label: string;
  /** Side in rem; 2.75 rem is a 44 px button at 100 % zoom. */
  size?: number;
  /** Drawn highlighted, and read as pressed unless `pressed` is given. */
  active?: boolean;
  /**
   * The toggle's own state, read as pressed or not pressed, for a button highlighted for more than
   * that state (the pins' toggle also marks that pins exist).
   */
  pressed?: boolean;
  disabled?: boolean;
  onClick?: (event: MouseEvent) => unknown;
  children: ComponentChildren;
};

export function IconButton({ label, size = 2.25, active = false, pressed, disabled, onClick, class: extra, children, ...rest }: IconButtonProps) {
  const { busy, press } = useGuardedPress(onClick);
  const off = useFocusSafeDisabled(disabled);
  const { onBlur, ...others } = rest;
  return (
    <button
      {...others}
      ref={off.ref}
      type="button"
      aria-label={label}
      title={label}
      disabled={off.disabled}
      aria-disabled={off.ariaDisabled}
      aria-busy={busy || undefined}
      aria-pressed={pressed ?? (active || undefined)}
      onClick={off.guard(press)}
      onBlur={(event) => off.onBlur(event, onBlur as ((event: FocusEvent) => unknown) | undefined)}
      style={{ width: `${size}rem`, height: `${size}rem` }}
      class={`t-smooth inline-flex shrink-0 items-center justify-center rounded-xl disabled:cursor-not-allowed disabled:opacity-50 aria-disabled:cursor-not-allowed aria-disabled:opacity-50 ${
        active ? 'border border-accent bg-accent-soft text-accent-text' : 'text-ink-soft hover:bg-hover hover:text-ink'
      } ${typeof extra === 'string' ? extra : ''}`}
    >
      {children}
    </button>
  );
}
