import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CONNECTION_AWAY_NOTICE_MS, watchConnection } from './connectionNotice';

function setup() {
  let listener: ((open: boolean) => void) | null = null;
  const shown: boolean[] = [];
  const stop = watchConnection({ onConnectionChange: (l) => ((listener = l), () => (listener = null)) }, (away) => shown.push(away));
  return { shown, stop, change: (open: boolean) => listener?.(open), listening: () => listener !== null };
}

describe('the reconnecting line', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('says nothing of a blip shorter than the notice time', () => {
    const t = setup();
    t.change(true);
    t.change(false);
    vi.advanceTimersByTime(CONNECTION_AWAY_NOTICE_MS - 1);
    t.change(true);
    vi.advanceTimersByTime(CONNECTION_AWAY_NOTICE_MS * 10);
    expect(t.shown).toEqual([]);
  });

  it('shows once for a connection that stays away, however many tries fail, and goes when it is back', () => {
    const t = setup();
    t.change(true);
    t.change(false);
    vi.advanceTimersByTime(CONNECTION_AWAY_NOTICE_MS);
    for (let tries = 0; tries < 5; tries += 1) {
      t.change(false);
      vi.advanceTimersByTime(CONNECTION_AWAY_NOTICE_MS);
    }
    expect(t.shown).toEqual([true]);
    t.change(true);
    expect(t.shown).toEqual([true, false]);
  });

  it('counts from the start until the first connection opens', () => {
    const t = setup();
    vi.advanceTimersByTime(CONNECTION_AWAY_NOTICE_MS);
    expect(t.shown).toEqual([true]);
  });

  it('takes the line away and leaves no timer when watching stops', () => {
    const t = setup();
    vi.advanceTimersByTime(CONNECTION_AWAY_NOTICE_MS);
    t.stop();
    expect(t.shown).toEqual([true, false]);
    expect(t.listening()).toBe(false);
    expect(vi.getTimerCount()).toBe(0);
  });
});
