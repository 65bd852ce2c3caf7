import type { ComponentChildren } from 'preact';
import { Toggle } from '../../ui';

/** A setting that is on or off: its text at the left, the switch at the right. */
export function SwitchRow({
  label,
  checked,
  onChange,
  disabled = false,
  hint,
}: {
  label: string;
  checked: boolean;
  onChange: (checked: boolean) => void;
  disabled?: boolean;
  hint?: ComponentChildren;
}) {
  return (
    <div class="flex items-center justify-between gap-4 py-2">
      <div class="min-w-0">
        <p class="text-sm font-medium text-ink">{label}</p>
        {hint ? <p class="mt-0.5 text-xs text-ink-soft">{hint}</p> : null}
      </div>
      <Toggle label={label} checked={checked} onChange={onChange} disabled={disabled} />
    </div>
  );
}
