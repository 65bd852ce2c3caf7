// Pieces that hold a signed-in account's live state outside the client store (the media room,
// the call overlays) register how to let go of it. Sign-out and the account switch call them;
// the pieces themselves come and go with the parts of the shell that own them.

export interface SessionParticipant {
  /** Leaves the media room, resolving once it is left. */
  leaveMediaRoom?(): Promise<void>;
  /** Drops incoming and outgoing call overlays. */
  clearCallOverlays?(): void;
}

const participants = new Set<SessionParticipant>();

export function joinSession(participant: SessionParticipant): () => void {
  participants.add(participant);
  return () => {
    participants.delete(participant);
  };
}

/** Leaves every media room; a room that fails to leave cleanly is left all the same. */
export async function leaveMediaRooms(): Promise<void> {
  await Promise.all(
    [...participants].map((participant) => participant.leaveMediaRoom?.().catch(() => undefined)),
  );
}

/** How long a page that is about to end (an update's install) waits for its rooms at most. */
export const LEAVE_BEFORE_END_MS = 1000;

/** Leaves every media room, waiting no longer than the bound; resolves either way. */
export async function leaveMediaRoomsWithin(
  ms = LEAVE_BEFORE_END_MS,
  wait: (ms: number) => Promise<void> = (delay) => new Promise((resolve) => setTimeout(resolve, delay)),
): Promise<void> {
  await Promise.race([leaveMediaRooms(), wait(ms)]);
}

export function clearCallOverlays(): void {
  for (const participant of participants) participant.clearCallOverlays?.();
}
