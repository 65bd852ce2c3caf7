import type { FriendEntry, RecordId } from '../../api/records';

export interface FriendGroups {
  incoming: FriendEntry[];
  outgoing: FriendEntry[];
  accepted: FriendEntry[];
  /** Everyone with an entry, whatever its state: the directory shows them as already listed. */
  known: Set<RecordId>;
}

export function friendGroups(friends: FriendEntry[]): FriendGroups {
  const pending = friends.filter((f) => f.status === 'pending');
  return {
    incoming: pending.filter((f) => f.incoming),
    outgoing: pending.filter((f) => !f.incoming),
    accepted: friends.filter((f) => f.status === 'accepted'),
    known: new Set(friends.map((f) => f.peer_id)),
  };
}
