// The console's tab, search and fetched data. Every tab change and every keystroke in the search
// loads the chosen tab at once; of several loads of one tab only the newest answer is kept, so a
// slow first search can never overwrite the list of the final one.

import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { latestOnly } from '../../lib/latestOnly';
import { EMPTY_SLOTS, type ConsoleSlots } from './consoleLoader';
import { CONSOLE_TABS, initialConsoleTab, type ConsoleTab, type ConsoleView } from './consoleTabs';
import { useModerationActions } from './moderationContext';

export function useConsoleData(view: ConsoleView) {
  const actions = useModerationActions();
  const [tab, setTab] = useState<ConsoleTab>(() => initialConsoleTab(view));
  const [search, setSearch] = useState('');
  const [slots, setSlots] = useState<ConsoleSlots>(EMPTY_SLOTS);
  const searchRef = useRef(search);
  searchRef.current = search;
  const [latest] = useState(() => latestOnly<ConsoleTab>());

  const load = useCallback(
    async (which: ConsoleTab, searchText: string) => {
      const ticket = latest.start(which);
      try {
        const update = await actions.fetchTab(which, view, searchText);
        if (update && ticket.isCurrent()) setSlots((old) => ({ ...old, ...update }));
      } catch (error) {
        if (ticket.isCurrent()) actions.showFailure(error, 'Yönetici verileri alınamadı.');
      }
    },
    [view, latest, actions],
  );

  // Nothing fetched for a console that has closed is applied or reported.
  useEffect(() => () => CONSOLE_TABS.forEach((tab) => latest.cancel(tab.id)), [latest]);

  useEffect(() => {
    void load(tab, search);
  }, [load, tab, search]);

  /** Loads a tab again after an action, with the search as it stands now. */
  const reload = useCallback((which: ConsoleTab) => load(which, searchRef.current), [load]);

  const patchSlots = useCallback((patch: Partial<ConsoleSlots>) => setSlots((old) => ({ ...old, ...patch })), []);

  return { tab, setTab, search, setSearch, slots, reload, patchSlots };
}

