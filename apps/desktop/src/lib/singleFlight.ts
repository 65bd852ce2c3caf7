/**
 * Wraps an async task so that calls made while it runs share the running call instead of
 * starting another: a held F5 key or the periodic timer never stacks update checks.
 */
export function singleFlight<T>(task: () => Promise<T>): () => Promise<T> {
  let running: Promise<T> | null = null;
  return () => {
    if (!running) {
      running = task().finally(() => {
        running = null;
      });
    }
    return running;
  };
}

/**
 * Like `singleFlight`, but a call made while the task runs asks for one more run after it, so the
 * last caller always sees a result that started after its call. Any number of calls during a run
 * cost one further run: a burst of 200 new messages refreshes the conversation list twice, not 200 times.
 */
export function coalesced(task: () => Promise<unknown>): () => Promise<void> {
  let running: Promise<void> | null = null;
  let again = false;
  const run = (): Promise<void> => {
    running = task()
      .then(
        () => undefined,
        () => undefined,
      )
      .then(() => {
        if (again) {
          again = false;
          return run();
        }
        running = null;
        return undefined;
      });
    return running;
  };
  return () => {
    if (running) {
      again = true;
      return running;
    }
    return run();
  };
}

/** `coalesced` per key: each key has its own running call and at most one more after it. */
export function coalescedByKey<K>(task: (key: K) => Promise<unknown>): (key: K) => Promise<void> {
  const runners = new Map<K, () => Promise<void>>();
  return (key) => {
    let runner = runners.get(key);
    if (!runner) {
      runner = coalesced(() => task(key));
      runners.set(key, runner);
    }
    return runner();
  };
}
