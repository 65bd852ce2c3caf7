// The gateway's round trip as the voice dock and the server settings show it: the last one measured
// on the connection that is open now. A lost connection takes its figure with it, so a reconnecting
// gateway never shows the few milliseconds of a socket that no longer answers.

export interface RoundTripSource {
  onPing(listener: (roundTripMs: number) => void): () => void;
  onConnectionChange(listener: (open: boolean) => void): () => void;
}

/** Reports each round trip, and null when the connection is lost and when reporting stops. */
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
