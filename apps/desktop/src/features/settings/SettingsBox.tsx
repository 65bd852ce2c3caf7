import type { ComponentChildren } from 'preact';

/** One titled box of a settings tab. */
export function SettingsBox({
  title,
  icon,
  aside,
  tone = 'plain',
  children,
}: {
  title: ComponentChildren;
  icon?: ComponentChildren;
  /** Shown at the right of the heading. */
  aside?: ComponentChildren;
  tone?: 'plain' | 'live';
  children?: ComponentChildren;
}) {
  const frame = tone === 'live' ? 'border-live/30 bg-live-soft' : 'border-line bg-surface-2';
  return (
    <section class={`rounded-2xl border p-4 ${frame}`}>
      <header class="mb-3 flex items-center justify-between gap-3">
        <h3 class={`flex items-center gap-2 font-display text-sm font-bold ${tone === 'live' ? 'text-live' : 'text-ink'}`}>
          {icon}
          {title}
        </h3>
        {aside}
      </header>
      {children}
    </section>
  );
}
