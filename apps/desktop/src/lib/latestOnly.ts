/**
 * Keeps only the newest request per key. Each `start(key)` supersedes the earlier ones with the same
 * key; `isCurrent()` on a superseded ticket answers false, so the answer of a request the user has
 * moved on from (server A's detail arriving after server B was clicked) is dropped, never applied.
 * Different keys do not supersede each other.
 */
export interface LatestOnly<K> {
  start(key: K): LatestTicket;
  /** Supersedes every running request of the key without starting a new one. */
  cancel(key: K): void;
}

export interface LatestTicket {
  isCurrent(): boolean;
}

export function latestOnly<K = string>(): LatestOnly<K> {
  const serials = new Map<K, number>();
  return {
    start(key) {
      const serial = (serials.get(key) ?? 0) + 1;
      serials.set(key, serial);
      return { isCurrent: () => serials.get(key) === serial };
    },
    cancel(key) {
      serials.set(key, (serials.get(key) ?? 0) + 1);
    },
  };
}

/**
 * Runs `task` for the key and hands its answer to `apply` only while no newer run of the same key
 * has started. Answers whether the answer was applied; a failure of a superseded run is dropped too.
 */
export async function runLatest<K, T>(
  latest: LatestOnly<K>,
  key: K,
  task: () => Promise<T>,
  apply: (value: T) => void,
): Promise<boolean> {
  const ticket = latest.start(key);
  const value = await task().catch((error: unknown) => {
    if (ticket.isCurrent()) throw error;
    return SUPERSEDED;
  });
  if (value === SUPERSEDED || !ticket.isCurrent()) return false;
  apply(value as T);
  return true;
}

const SUPERSEDED = Symbol('superseded');
