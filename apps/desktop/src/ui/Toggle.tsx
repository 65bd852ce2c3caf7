import { useFocusSafeDisabled } from './focusSafeDisabled';

/** An on/off switch; its label is read with it. */
export function Toggle({
  checked,
  onChange,
  label,
  disabled = false,
}: {
  checked: boolean;
  onChange: (checked: boolean) => void;
  label: string;
  disabled?: boolean;
}) {
  const off = useFocusSafeDisabled(disabled);
  return (
    <button
      ref={off.ref}
      type="button"
      role="switch"
      aria-checked={checked}
      aria-label={label}
      disabled={off.disabled}
      aria-disabled={off.ariaDisabled}
      onClick={off.guard(() => onChange(!checked))}
      onBlur={(event) => off.onBlur(event)}
      class={`t-smooth relative inline-flex h-6 w-11 shrink-0 items-center rounded-full disabled:opacity-50 aria-disabled:opacity-50 ${
        checked ? 'bg-accent' : 'bg-line-control'
      }`}
    >
      <span class={`t-smooth inline-block h-5 w-5 rounded-full bg-white shadow ${checked ? 'translate-x-5' : 'translate-x-0.5'}`} />
    </button>
  );
}
