import type { RecordId } from '../../api/records';

/** Ticks and unticks a friend; the chosen ids keep the order in which they were ticked. */
export function toggleMember(chosen: RecordId[], id: RecordId): RecordId[] {
  return chosen.includes(id) ? chosen.filter((c) => c !== id) : [...chosen, id];
}
