// Whether the live connection has been away long enough to say so. A blip (a replaced socket, a
// service restart) passes unsaid; a connection that stays away is told once, quietly, and the
// words go when it is back.

/** How long the connection may be away before the line shows. */
export const CONNECTION_AWAY_NOTICE_MS = 5_000;

export interface ConnectionSource {
  onConnectionChange(listener: (open: boolean) => void): () => void;
}

/**
 * Calls `show(true)` once the connection has been away for the notice time (counted from the
 * start, too, until it first opens), and `show(false)` when it is back and when watching stops.
 */
export function watchConnection(source: ConnectionSource, show: (away: boolean) => void, noticeMs = CONNECTION_AWAY_NOTICE_MS): () => void {
  let timer: ReturnType<typeof setTimeout> | null = null;
  let shown = false;
  const settle = (away: boolean) => {
    if (shown === away) return;
    shown = away;
    show(away);
  };
  const wait = () => {
    if (timer === null) timer = setTimeout(() => ((timer = null), settle(true)), noticeMs);
  };
  const stopWaiting = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };
  wait();
  const stop = source.onConnectionChange((open) => {
    if (open) {
      stopWaiting();
      settle(false);
    } else {
      wait();
    }
  });
  return () => {
    stop();
    stopWaiting();
    settle(false);
  };
}
