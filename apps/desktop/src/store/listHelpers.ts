import type { PresenceStatus, RecordId } from '../api/records';

/** Maps only the matching items, keeping the array itself when none matches. */
export function mapMatching<T>(list: T[], matches: (item: T) => boolean, change: (item: T) => T): T[] {
  let next: T[] | null = null;
  list.forEach((item, i) => {
    if (!matches(item)) return;
    next ??= list.slice();
    next[i] = change(item);
  });
  return next ?? list;
}

export function membersWithPresence<T extends { user_id: RecordId; presence: PresenceStatus }>(
  members: T[],
  userId: RecordId,
  status: PresenceStatus,
): T[] {
  return mapMatching(
    members,
    (m) => m.user_id === userId,
    (m) => ({ ...m, presence: status }),
  );
}
