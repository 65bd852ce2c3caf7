import type { StoreApi } from 'zustand/vanilla';

/**
 * A store whose listeners can be held while a run of updates goes in: each listener then hears the
 * run once, with the state before it, instead of once per update. A burst of gateway events goes in
 * this way, so the page renders once per burst slice instead of once per event.
 */
export type BatchingStore<S> = StoreApi<S> & { batch(run: () => void): void };

export function holdNotifications<S>(api: StoreApi<S>): BatchingStore<S> {
  let depth = 0;
  // The state before the run's first update, while the run has changed it.
  let before: { state: S } | null = null;
  const listeners = new Set<(state: S, previous: S) => void>();
  const notify = (state: S, previous: S) => {
    for (const listener of [...listeners]) listener(state, previous);
  };
  api.subscribe((state, previous) => {
    if (depth === 0) notify(state, previous);
    else if (!before) before = { state: previous };
  });
  const subscribe: StoreApi<S>['subscribe'] = (listener) => {
    // Its own entry per subscription, so one function subscribed twice stops twice.
    const entry = (state: S, previous: S) => listener(state, previous);
    listeners.add(entry);
    return () => void listeners.delete(entry);
  };
  const batch = (run: () => void) => {
    depth += 1;
    try {
      run();
    } finally {
      depth -= 1;
      if (depth === 0 && before) {
        const previous = before.state;
        before = null;
        notify(api.getState(), previous);
      }
    }
  };
  return Object.assign(api, { subscribe, batch });
}
