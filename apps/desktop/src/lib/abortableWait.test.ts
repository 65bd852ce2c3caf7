import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { abortableWait } from './abortableWait';

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('abortableWait', () => {
  it.each([
    ['runs its full time when nothing aborts it', null, 1_000],
    ['ends when the signal aborts midway', 400, 400],
    ['ends at once when the signal has already aborted', 0, 0],
  ])('%s', async (_name, abortAfterMs, endsAfterMs) => {
    const controller = new AbortController();
    if (abortAfterMs === 0) controller.abort();
    let ended = false;
    void abortableWait(1_000, controller.signal).then(() => {
      ended = true;
    });
    if (abortAfterMs !== null && abortAfterMs > 0) setTimeout(() => controller.abort(), abortAfterMs);

    await vi.advanceTimersByTimeAsync(Math.max(endsAfterMs - 1, 0));
    if (endsAfterMs > 0) expect(ended).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(ended).toBe(true);
    // Nothing of the wait is left behind to fire later.
    expect(vi.getTimerCount()).toBe(0);
  });

  it('leaves no listener on a signal that outlives it', async () => {
    const controller = new AbortController();
    const remove = vi.spyOn(controller.signal, 'removeEventListener');
    const done = abortableWait(10, controller.signal);
    await vi.advanceTimersByTimeAsync(10);
    await done;
    expect(remove).toHaveBeenCalledWith('abort', expect.any(Function));
  });
});
