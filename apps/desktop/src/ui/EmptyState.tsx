import type { ComponentChildren } from 'preact';

/** What a list or panel shows when it has nothing to show. */
export function EmptyState({ icon, title, children }: { icon?: ComponentChildren; title?: string; children?: ComponentChildren }) {
  return (
    <div data-part="empty-state" class="flex flex-col items-center justify-center gap-2 px-4 py-8 text-center text-ink-soft">
      {icon ? <span class="text-ink-soft opacity-70">{icon}</span> : null}
      {title ? <p class="text-sm font-semibold text-ink-muted">{title}</p> : null}
      {children ? <div class="text-xs leading-relaxed">{children}</div> : null}
    </div>
  );
}
