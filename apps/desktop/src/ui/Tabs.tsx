import type { ComponentChildren } from 'preact';

export interface TabItem<T extends string> {
  id: T;
  label: string;
  icon?: ComponentChildren;
}

/** A row of tabs; the arrow keys move between them as in any tab list. */
export function Tabs<T extends string>({
  tabs,
  value,
  onChange,
  label,
}: {
  tabs: readonly TabItem<T>[];
  value: T;
  onChange: (id: T) => void;
  label: string;
}) {
  const move = (event: KeyboardEvent) => {
    const step = event.key === 'ArrowRight' ? 1 : event.key === 'ArrowLeft' ? -1 : 0;
    if (step === 0) return;
    event.preventDefault();
    const index = tabs.findIndex((t) => t.id === value);
    onChange(tabs[(index + step + tabs.length) % tabs.length].id);
  };
  return (
    <div role="tablist" aria-label={label} class="flex gap-1" onKeyDown={move}>
      {tabs.map((tab) => {
        const selected = tab.id === value;
        return (
          <button
            key={tab.id}
            type="button"
            role="tab"
            aria-selected={selected}
            tabIndex={selected ? 0 : -1}
            data-tab={tab.id}
            onClick={() => onChange(tab.id)}
            class={`t-smooth inline-flex items-center gap-1.5 rounded-lg px-3 py-1.5 text-xs font-semibold ${
              selected ? 'bg-accent-soft text-accent-text' : 'text-ink-soft hover:bg-hover hover:text-ink'
            }`}
          >
            {tab.icon}
            {tab.label}
          </button>
        );
      })}
    </div>
  );
}
