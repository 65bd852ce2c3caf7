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
