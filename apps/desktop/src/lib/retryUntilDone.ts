import { abortableWait } from './abortableWait';

/** The waits between tries: doubling from the first up to the longest. */
export const RETRY_FIRST_MS = 2_000;
export const RETRY_MAX_MS = 30_000;

/**
 * Runs `attempt` until it answers that it is done, waiting ever longer between tries, and stops as
 * soon as the signal aborts (the work it was for has gone, or a newer run took over).
 */
export async function retryUntilDone(
  attempt: () => Promise<boolean>,
  signal: AbortSignal,
  wait: (ms: number, signal: AbortSignal) => Promise<void> = abortableWait,
): Promise<void> {
  for (let delay = RETRY_FIRST_MS; !signal.aborted; delay = Math.min(delay * 2, RETRY_MAX_MS)) {
    let done: boolean;
    try {
      done = await attempt();
    } catch {
      done = false;
    }
    if (done || signal.aborted) return;
    await wait(delay, signal);
  }
}
