// What the user card shows before and after its record arrives: each value takes the first source
// that has one, from the service's record, the store, or what the opener passed in.

import type { CosmeticsRecord, FriendEntry, MediaAddress, PresenceStatus, RecordId, UserRecord } from '../../api/records';
import type { FriendshipStatus, UserCardRecord } from './peopleRecords';

/** Shown, never sent: a card that knows no user name yet still needs a handle to draw. */
export const FALLBACK_HANDLE = 'oyuncu';

export interface UserCardInput {
  userId: RecordId;
  username?: string | null;
  displayName?: string | null;
  avatarUrl?: MediaAddress | null;
}

export interface UserCardSources {
  input: UserCardInput;
  record: UserCardRecord | null;
  viewer: UserRecord | null;
  friends: FriendEntry[];
  cosmeticsByUser: Record<RecordId, CosmeticsRecord>;
}

export interface UserCardView {
  self: boolean;
  friendEntry: FriendEntry | null;
  /** The handle drawn on the card ("oyuncu" when nothing names the user). */
  handle: string;
  /** The real user name, or null while none is known: requests, links and reports act on this only. */
  knownUsername: string | null;
  name: string;
  avatarUrl: MediaAddress | null;
  cosmetics: CosmeticsRecord | null;
  presence: PresenceStatus;
  friendshipStatus: FriendshipStatus;
  friendshipId: RecordId | null;
}

const filled = (text: string | null | undefined): string | null => (text ? text : null);

// Openers that know no name may pass the stand-in itself; from an opener it proves nothing, and a
// request in its name would reach whoever really is called that.
const openerUsername = (text: string | null | undefined): string | null => (text === FALLBACK_HANDLE ? null : filled(text));

function statusFromEntry(entry: FriendEntry | null): FriendshipStatus {
  if (!entry) return 'none';
  if (entry.status === 'accepted') return 'accepted';
  return entry.incoming ? 'pending_incoming' : 'pending_outgoing';
}

export function userCardView({ input, record, viewer, friends, cosmeticsByUser }: UserCardSources): UserCardView {
  const self = viewer !== null && viewer.id === input.userId;
  const friendEntry = friends.find((f) => f.peer_id === input.userId) ?? null;
  const knownUsername = filled(record?.username) ?? openerUsername(input.username);
  const handle = knownUsername ?? FALLBACK_HANDLE;
  const ownAvatar = self ? viewer.avatar_url : null;
  return {
    self,
    friendEntry,
    handle,
    knownUsername,
    name: filled(record?.display_name) ?? filled(input.displayName) ?? handle,
    avatarUrl: record?.avatar_url ?? ownAvatar ?? input.avatarUrl ?? null,
    cosmetics: record?.cosmetics ?? cosmeticsByUser[input.userId] ?? null,
    presence: record?.presence ?? friendEntry?.peer_presence ?? 'online',
    friendshipStatus: record?.friendship_status ?? statusFromEntry(friendEntry),
    friendshipId: record?.friendship_id ?? friendEntry?.id ?? null,
  };
}

/**
 * The card's decorative 9 × 9 pattern, drawn from the handle alone: cell i is dark when the handle's
 * character code at i (wrapping round) times i + 7 is not a multiple of 3. It encodes nothing.
 */
export function codePatternCells(handle: string): boolean[] {
  return Array.from({ length: 81 }, (_, i) => {
    if (handle.length === 0) return false;
    const code = handle.charCodeAt(i % handle.length);
    return (code * (i + 7)) % 3 !== 0;
  });
}
