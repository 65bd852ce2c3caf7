import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { UpdateCheckResult } from '../updates/checkForUpdates';
import { singleFlight } from '../lib/singleFlight';
import { UPDATE_CHECK_INTERVAL_MS, startLaterUpdateChecks } from './updateChecks';

const staged = { version: '0.3.1', installer_path: '/x', announcement: 'a' };

function press(key: string, repeat = false) {
  window.dispatchEvent(new KeyboardEvent('keydown', { key, repeat }));
}

describe('later update checks', () => {
  let release: (() => void)[];
  let started: number;
  let answer: UpdateCheckResult | 'rejects';
  const banner = vi.fn();
  let stop: () => void;

  beforeEach(() => {
    vi.useFakeTimers();
    release = [];
    started = 0;
    answer = { connected: true, stagedUpdate: staged, remoteNewerVersion: '0.3.1' };
    banner.mockReset();
    const check = singleFlight(() => {
      started += 1;
      return new Promise<UpdateCheckResult>((resolve, reject) =>
        release.push(() => (answer === 'rejects' ? reject('host refused') : resolve(answer))),
      );
    });
    stop = startLaterUpdateChecks(check, banner);
  });
  afterEach(() => {
    stop();
    vi.useRealTimers();
  });

  const finish = async () => {
    release.splice(0).forEach((go) => go());
    await vi.advanceTimersByTimeAsync(0);
  };

  it('checks every 90 s, the first one 90 s after start', async () => {
    await vi.advanceTimersByTimeAsync(UPDATE_CHECK_INTERVAL_MS - 1);
    expect(started).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(started).toBe(1);
    await finish();
    await vi.advanceTimersByTimeAsync(UPDATE_CHECK_INTERVAL_MS);
    expect(started).toBe(2);
  });

  it('a held F5 starts one check until that check has answered', async () => {
    press('F5');
    press('F5', true);
    press('F5', true);
    await vi.advanceTimersByTimeAsync(UPDATE_CHECK_INTERVAL_MS);
    expect(started).toBe(1);
    await finish();
    expect(banner).toHaveBeenCalledTimes(1);
    press('F5');
    expect(started).toBe(2);
  });

  it('other keys start nothing and a refused check shows nothing', async () => {
    press('F4');
    press('r');
    expect(started).toBe(0);
    answer = 'rejects';
    press('F5');
    await finish();
    expect(banner).not.toHaveBeenCalled();
  });

  it('after being stopped, neither the timer nor F5 nor a late answer reach the banner', async () => {
    press('F5');
    stop();
    await finish();
    press('F5');
    await vi.advanceTimersByTimeAsync(3 * UPDATE_CHECK_INTERVAL_MS);
    expect(started).toBe(1);
    expect(banner).not.toHaveBeenCalled();
  });
});
