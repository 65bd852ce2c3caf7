// Maps keyed by service ids. Ids are opaque texts, and one may well be "constructor" or "__proto__":
// in a plain object such an id reads a member every object inherits, and the screens then throw on
// every render. These maps are prototype-free objects, so an id names only its own entry. Spreading
// one into `{...}` makes a plain object again: copies go through the helpers below.

import type { RecordId } from '../api/records';

/** A prototype-free object from service ids to values; read it like any object, copy it only here. */
export type IdMap<T> = Readonly<Record<RecordId, T>>;

function blank<T>(): Record<RecordId, T> {
  return Object.create(null) as Record<RecordId, T>;
}

export function emptyIdMap<T>(): IdMap<T> {
  return blank<T>();
}

/** The entries, in the order given; a later entry of the same id wins. */
export function idMapOf<T>(entries: Iterable<readonly [RecordId, T]>): IdMap<T> {
  const map = blank<T>();
  for (const [id, value] of entries) map[id] = value;
  return map;
}

/** A copy with one entry set. */
export function withEntry<T>(map: IdMap<T>, id: RecordId, value: T): IdMap<T> {
  const next = Object.assign(blank<T>(), map);
  next[id] = value;
  return next;
}

/** A copy without one entry; the map itself when it holds none. */
export function withoutEntry<T>(map: IdMap<T>, id: RecordId): IdMap<T> {
  if (!Object.hasOwn(map, id)) return map;
  const next = Object.assign(blank<T>(), map);
  delete next[id];
  return next;
}

/** A copy with every value changed. */
export function mapEntries<T>(map: IdMap<T>, change: (value: T, id: RecordId) => T): IdMap<T> {
  const next = blank<T>();
  for (const id of Object.keys(map)) next[id] = change(map[id], id);
  return next;
}
