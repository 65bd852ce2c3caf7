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

export function clearCallOverlays(): void {
  for (const participant of participants) participant.clearCallOverlays?.();
}
