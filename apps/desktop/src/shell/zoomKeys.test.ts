import { afterEach, describe, expect, it } from 'vitest';
import { listenForZoom, WHEEL_STEP_PX, zoomAfter, zoomMoveOf, type ZoomMove } from './zoomKeys';

describe('zoomAfter', () => {
  it.each<[number, ZoomMove, number]>([
    [100, 'in', 110],
    [130, 'in', 150],
    [175, 'in', 200],
    [200, 'in', 200],
    [100, 'out', 95],
    [85, 'out', 85],
    // A value between the steps (an older setting) moves to the next step on its side.
    [125, 'in', 130],
    [125, 'out', 120],
    [200, 'reset', 100],
  ])('%i %s → %i', (current, move, next) => {
    expect(zoomAfter(current, move)).toBe(next);
  });
});

describe('zoomMoveOf', () => {
  const key = (key: string, code: string, mods: Partial<KeyboardEvent> = { ctrlKey: true }) => ({ key, code, ctrlKey: false, metaKey: false, altKey: false, ...mods });
  it.each([
    [key('+', 'Equal'), 'in'],
    [key('=', 'Equal'), 'in'],
    [key('+', 'NumpadAdd'), 'in'],
    [key('-', 'Minus'), 'out'],
    [key('-', 'NumpadSubtract'), 'out'],
    [key('0', 'Digit0'), 'reset'],
    [key('+', 'Equal', {}), null],
    [key('+', 'Equal', { ctrlKey: true, altKey: true }), null],
    [key('a', 'KeyA'), null],
  ])('%j → %s', (event, move) => {
    expect(zoomMoveOf(event)).toBe(move);
  });
});

describe('listenForZoom', () => {
  let stop = () => {};
  afterEach(() => stop());

  function listen(start: number) {
    const applied: number[] = [];
    let zoom = start;
    stop = listenForZoom(
      window,
      () => zoom,
      (next) => {
        zoom = next;
        applied.push(next);
      },
    );
    return applied;
  }

  it('steps the zoom on the keys and keeps the page from handling them', () => {
    const applied = listen(190);
    const presses = ['+', '+', '-', '0'].map((key) => new KeyboardEvent('keydown', { key, ctrlKey: true, cancelable: true, bubbles: true }));
    for (const press of presses) document.body.dispatchEvent(press);
    // At 200 % a further Plus changes nothing, so nothing is applied for it.
    expect(applied).toEqual([200, 175, 100]);
    expect(presses.every((press) => press.defaultPrevented)).toBe(true);
  });

  it('adds up small wheel deltas to one step each way, and leaves a wheel without Ctrl alone', () => {
    const applied = listen(100);
    const wheel = (deltaY: number, ctrlKey = true) => {
      const event = new WheelEvent('wheel', { deltaY, ctrlKey, cancelable: true, bubbles: true });
      // The test DOM's wheel event drops the modifier keys it is given.
      Object.defineProperty(event, 'ctrlKey', { value: ctrlKey });
      document.body.dispatchEvent(event);
      return event.defaultPrevented;
    };
    expect(wheel(-WHEEL_STEP_PX / 2)).toBe(true);
    expect(applied).toEqual([]);
    wheel(-WHEEL_STEP_PX / 2);
    expect(applied).toEqual([110]);
    wheel(WHEEL_STEP_PX * 3);
    expect(applied).toEqual([110, 100]);
    expect(wheel(-500, false)).toBe(false);
    expect(applied).toEqual([110, 100]);
  });
});
