import type { ComponentChildren } from 'preact';

/** A label above its control, with an optional note at the label's right. */
export function Field({ label, aside, children }: { label: string; aside?: ComponentChildren; children: ComponentChildren }) {
  return (
    <label class="flex flex-col gap-1.5">
      <span class="flex items-center justify-between gap-2 text-xs font-semibold text-ink-muted">
        <span>{label}</span>
        {aside}
      </span>
      {children}
    </label>
  );
}
