import type { ComponentChildren, JSX } from 'preact';
import { useRef, useState } from 'preact/hooks';
import { useFocusSafeDisabled } from './focusSafeDisabled';

export type ButtonVariant = 'primary' | 'secondary' | 'ghost' | 'danger' | 'success';
export type ButtonSize = 'sm' | 'md' | 'lg';

const VARIANT_CLASSES: Record<ButtonVariant, string> = {
  primary: 't-btn-primary',
  secondary: 'bg-surface-2 text-ink border border-line hover:border-line-strong',
  ghost: 'text-ink-muted hover:bg-hover hover:text-ink',
  danger: 't-btn-filled bg-rose-600 text-white hover:bg-rose-500',
  success: 't-btn-filled bg-emerald-700 text-white hover:bg-emerald-800',
};

const SIZE_CLASSES: Record<ButtonSize, string> = {
  sm: 'px-2.5 py-1.5 text-xs rounded-lg gap-1.5',
  md: 'px-3.5 py-2 text-sm rounded-xl gap-2',
  lg: 'px-4 py-3 text-sm rounded-xl gap-2',
};

export type ButtonProps = Omit<JSX.HTMLAttributes<HTMLButtonElement>, 'onClick' | 'size'> & {
  variant?: ButtonVariant;
  size?: ButtonSize;
  type?: 'button' | 'submit' | 'reset';
  disabled?: boolean;
  /** Stretch to the width of the parent. */
  block?: boolean;
  /**
   * May answer a promise: until it settles the button ignores further presses and says it is busy,
   * so a double click never sends twice.
   */
  onClick?: (event: MouseEvent) => unknown;
  children?: ComponentChildren;
};

/** Runs a press handler unless the previous one is still running. */
export function useGuardedPress(handler: ((event: MouseEvent) => unknown) | undefined) {
  const running = useRef(false);
  const [busy, setBusy] = useState(false);
  const press = (event: MouseEvent) => {
    if (!handler || running.current) return;
    const result = handler(event);
    if (result && typeof (result as Promise<unknown>).then === 'function') {
      running.current = true;
      setBusy(true);
      void (result as Promise<unknown>)
        .catch(() => undefined)
        .finally(() => {
          running.current = false;
          setBusy(false);
        });
    }
  };
  return { busy, press };
}

export function Button({
  variant = 'secondary',
  size = 'md',
  type = 'button',
  block = false,
  disabled,
  onClick,
  class: extra,
  children,
  ...rest
}: ButtonProps) {
  const { busy, press } = useGuardedPress(onClick);
  const off = useFocusSafeDisabled(disabled);
  const { onBlur, ...others } = rest;
  return (
    <button
      {...others}
      ref={off.ref}
      type={type}
      disabled={off.disabled}
      aria-disabled={off.ariaDisabled}
      aria-busy={busy || undefined}
      onClick={off.guard(press)}
      onBlur={(event) => off.onBlur(event, onBlur as ((event: FocusEvent) => unknown) | undefined)}
      class={`t-smooth inline-flex items-center justify-center font-semibold disabled:cursor-not-allowed disabled:opacity-60 aria-disabled:cursor-not-allowed aria-disabled:opacity-60 ${
        VARIANT_CLASSES[variant]
      } ${SIZE_CLASSES[size]} ${block ? 'w-full' : ''} ${typeof extra === 'string' ? extra : ''}`}
    >
      {children}
    </button>
  );
}
