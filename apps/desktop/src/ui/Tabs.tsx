import type { ComponentChildren } from 'preact';
import { rovingGroupKeys } from './roving';

export interface TabItem<T extends string> {
  id: T;
  label: string;
  icon?: ComponentChildren;
}

const ROW_KEYS = rovingGroupKeys('tab', { orientation: 'horizontal', wrap: true });

/** The ids that tie a tab and its panel to each other, from the base both are given. */
export const tabId = (idBase: string, id: string) => `${idBase}-tab-${id}`;
export const tabPanelId = (idBase: string, id: string) => `${idBase}-panel-${id}`;

function plainTabClass(_id: string, selected: boolean): string {
  return `t-smooth inline-flex items-center gap-1.5 rounded-lg border px-3 py-1.5 text-xs font-semibold ${
    selected ? 'border-accent bg-accent-soft text-accent-text' : 'border-transparent text-ink-soft hover:bg-hover hover:text-ink'
  }`;
}

/** A row of tabs; the arrow keys (and Home, End) move between them as in any tab list. */
export function Tabs<T extends string>({
  tabs,
  value,
  onChange,
  label,
  idBase,
  tabClass = plainTabClass,
  listClass = 'flex gap-1',
}: {
  tabs: readonly TabItem<T>[];
  value: T;
  onChange: (id: T) => void;
  label: string;
  /** Ties each tab to its panel: a `TabPanel` given the same base shows the chosen one. */
  idBase?: string;
  /** A look of the row's own in place of the plain one. */
  tabClass?: (id: T, selected: boolean) => string;
  listClass?: string;
}) {
  return (
    <div role="tablist" aria-label={label} class={listClass} onKeyDown={ROW_KEYS}>
      {tabs.map((tab) => {
        const selected = tab.id === value;
        return (
          <button
            key={tab.id}
            type="button"
            role="tab"
            id={idBase ? tabId(idBase, tab.id) : undefined}
            aria-controls={idBase ? tabPanelId(idBase, tab.id) : undefined}
            aria-selected={selected}
            tabIndex={selected ? 0 : -1}
            data-tab={tab.id}
            onClick={() => onChange(tab.id)}
            class={tabClass(tab.id, selected)}
          >
            {tab.icon}
            {tab.label}
          </button>
        );
      })}
    </div>
  );
}

/**
 * The panel of the chosen tab of the `Tabs` given the same base, named by that tab. A panel that keeps
 * running while another tab is chosen stays drawn with `hidden`.
 */
export function TabPanel({
  idBase,
  value,
  hidden,
  class: className,
  children,
}: {
  idBase: string;
  value: string;
  hidden?: boolean;
  class?: string;
  children: ComponentChildren;
}) {
  return (
    <div role="tabpanel" id={tabPanelId(idBase, value)} aria-labelledby={tabId(idBase, value)} hidden={hidden} class={className}>
      {children}
    </div>
  );
}
