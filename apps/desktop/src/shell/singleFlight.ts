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
