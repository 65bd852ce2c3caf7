import type { ComponentChildren } from 'preact';
import { rovingGroupKeys } from './roving';

export interface TabItem<T extends string> {
  id: T;
  label: string;
  icon?: ComponentChildren;
}

const ROW_KEYS = rovingGroupKeys('tab', { orientation: 'horizontal', wrap: true });

/** A row of tabs; the arrow keys (and Home, End) move between them as in any tab list. */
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
  return (
    <div role="tablist" aria-label={label} class="flex gap-1" onKeyDown={ROW_KEYS}>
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
            class={`t-smooth inline-flex items-center gap-1.5 rounded-lg border px-3 py-1.5 text-xs font-semibold ${
              selected ? 'border-accent bg-accent-soft text-accent-text' : 'border-transparent text-ink-soft hover:bg-hover hover:text-ink'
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
