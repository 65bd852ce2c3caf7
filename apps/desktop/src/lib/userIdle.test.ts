import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { followUserIdle, USER_IDLE_AFTER_MS } from './userIdle';

let root: HTMLElement;
let stop: () => void;
const idle = () => root.getAttribute('data-user-idle');
const input = (type: string) => window.dispatchEvent(new Event(type));
const wait = (ms: number) => vi.advanceTimersByTime(ms);

beforeEach(() => {
  vi.useFakeTimers();
  root = document.createElement('div');
  stop = followUserIdle(root);
});
afterEach(() => {
  stop();
  vi.useRealTimers();
});

describe('followUserIdle', () => {
  it('marks the window idle after the quiet spell, not before', () => {
    expect(idle()).toBe('false');
    wait(USER_IDLE_AFTER_MS - 1);
    expect(idle()).toBe('false');
    wait(1);
    expect(idle()).toBe('true');
  });

  it.each(['pointermove', 'pointerdown', 'keydown', 'wheel', 'touchstart'])('a %s wakes it at once and starts the spell again', (type) => {
    wait(USER_IDLE_AFTER_MS);
    input(type);
    expect(idle()).toBe('false');
    wait(USER_IDLE_AFTER_MS - 1);
    expect(idle()).toBe('false');
    wait(1);
    expect(idle()).toBe('true');
  });

  it('counts the spell from the last of many inputs', () => {
    for (let i = 0; i < 50; i++) {
      wait(USER_IDLE_AFTER_MS / 10);
      input('pointermove');
    }
    wait(USER_IDLE_AFTER_MS - 1);
    expect(idle()).toBe('false');
    wait(1);
    expect(idle()).toBe('true');
  });

  it('stops following once removed', () => {
    stop();
    wait(USER_IDLE_AFTER_MS * 2);
    expect(idle()).toBe('false');
    input('keydown');
    expect(idle()).toBe('false');
  });
});
