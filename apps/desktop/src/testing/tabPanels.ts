// A tab names the panel it shows (`aria-controls`) and the panel is named by its tab
// (`aria-labelledby`), so a screen reader can go from one to the other and read out whose panel it is in.
// The row of tabs has a name of its own, so a screen reader says what the tabs choose between; a
// landmark around the row does not name it.

import { act } from 'preact/test-utils';

const tabsIn = (root: ParentNode) => Array.from(root.querySelectorAll<HTMLElement>('[role="tab"]'));
const sharedId = (id: string) => document.querySelectorAll(`[id="${CSS.escape(id)}"]`).length > 1;

const named = (list: Element) =>
  Boolean(list.getAttribute('aria-label')?.trim()) ||
  (list.getAttribute('aria-labelledby') ?? '').split(/\s+/).some((id) => document.getElementById(id)?.textContent?.trim());

/**
 * Chooses each tab under `root` in turn, as a click would, and describes every tab whose panel is
 * missing, hidden, not a tab panel or not tied back to it, and every row of tabs without a name;
 * empty when each one is tied to its own.
 */
export function untiedTabs(root: ParentNode): string[] {
  const faults: string[] = [];
  for (const list of root.querySelectorAll('[role="tablist"]')) {
    if (!named(list)) faults.push(`tab list of ${(list.textContent ?? '').trim().slice(0, 40)}: has no name`);
  }
  for (let i = 0; i < tabsIn(root).length; i += 1) {
    act(() => tabsIn(root)[i].click());
    // The tab row may be drawn anew by the choice: read the tab as it is now.
    const tab = tabsIn(root)[i];
    const name = (tab.textContent ?? '').trim();
    const panelId = tab.getAttribute('aria-controls');
    const panel = panelId ? document.getElementById(panelId) : null;
    if (tab.getAttribute('aria-selected') !== 'true') faults.push(`${name}: not chosen by its click`);
    if (!tab.id) faults.push(`${name}: has no id`);
    else if (sharedId(tab.id)) faults.push(`${name}: shares its id ${tab.id}`);
    if (!panelId) faults.push(`${name}: names no panel`);
    else if (!panel) faults.push(`${name}: names ${panelId}, which is not there`);
    else {
      if (panel.getAttribute('role') !== 'tabpanel') faults.push(`${name}: ${panelId} is not a tab panel`);
      if (panel.closest('[hidden]')) faults.push(`${name}: ${panelId} is hidden`);
      if (sharedId(panelId)) faults.push(`${name}: shares its panel id ${panelId}`);
      if (!tab.id || panel.getAttribute('aria-labelledby') !== tab.id) faults.push(`${name}: ${panelId} is labelled by ${panel.getAttribute('aria-labelledby')}`);
    }
  }
  return faults;
}
