import { describe, expect, it } from 'vitest';
import { RETRY_MAX_MS, retryUntilDone } from './retryUntilDone';

/** An attempt that answers the given outcomes in turn ('throws' rejects), and the waits between them. */
function run(outcomes: (boolean | 'throws')[], stopAfterTries = Infinity) {
  const stop = new AbortController();
  const waits: number[] = [];
  let tries = 0;
  const attempt = async () => {
    const outcome = outcomes[Math.min(tries, outcomes.length - 1)];
    tries += 1;
    if (tries >= stopAfterTries) stop.abort();
    if (outcome === 'throws') throw new Error('offline');
    return outcome;
  };
  const done = retryUntilDone(attempt, stop.signal, async (ms) => void waits.push(ms));
  return { done, waits, tries: () => tries };
}

describe('retryUntilDone', () => {
  it('tries again, ever less often up to the longest wait, until an attempt is done; a throw counts as not done', async () => {
    const r = run([false, 'throws', false, false, false, false, true]);
    await r.done;
    expect(r.tries()).toBe(7);
    expect(r.waits).toEqual([2_000, 4_000, 8_000, 16_000, RETRY_MAX_MS, RETRY_MAX_MS]);
  });

  it('stops once its signal aborts, without another wait or try', async () => {
    const r = run([false], 2);
    await r.done;
    expect([r.tries(), r.waits]).toEqual([2, [2_000]]);
  });
});
