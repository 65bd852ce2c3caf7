// The gateway's round trip as the voice dock and the server settings show it: the last one measured
// on the connection that is open now. A lost connection takes its figure with it, and so does one whose
// last ping went unanswered, so the dock never shows the few milliseconds of a socket that no longer answers.

export interface RoundTripSource {
  onPing(listener: (roundTripMs: number | null) => void): () => void;
  onConnectionChange(listener: (open: boolean) => void): () => void;
}

/** Reports each round trip, and null when a ping goes unanswered, the connection is lost and reporting stops. */
export function reportRoundTrips(source: RoundTripSource, report: (roundTripMs: number | null) => void): () => void {
  const stopPing = source.onPing(report);
  const stopLost = source.onConnectionChange((open) => {
    if (!open) report(null);
  });
  return () => {
    stopPing();
    stopLost();
    report(null);
  };
}
