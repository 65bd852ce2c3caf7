import { describe, expect, it } from 'vitest';
import { followWindowActivity, WINDOW_ACTIVE_ATTRIBUTE } from './windowActivity';

/** A window whose focus and visibility the test sets, with the events a browser would send. */
function fakeWindow() {
  const doc = Object.assign(new EventTarget(), {
    visibilityState: 'visible' as DocumentVisibilityState,
    focused: true,
    hasFocus(): boolean {
      return this.focused;
    },
  });
  const win = Object.assign(new EventTarget(), { document: doc });
  return {
    win: win as unknown as Window,
    blur() {
      doc.focused = false;
      win.dispatchEvent(new Event('blur'));
    },
    focus() {
      doc.focused = true;
      win.dispatchEvent(new Event('focus'));
    },
    hide() {
      doc.visibilityState = 'hidden';
      doc.dispatchEvent(new Event('visibilitychange'));
    },
    show() {
      doc.visibilityState = 'visible';
      doc.dispatchEvent(new Event('visibilitychange'));
    },
  };
}

type Step = 'blur' | 'focus' | 'hide' | 'show';

describe('followWindowActivity', () => {
  it.each<[string, Step[], string]>([
    ['a focused, visible window is active', [], 'true'],
    ['losing the focus (another window, or minimising) makes it inactive', ['blur'], 'false'],
    ['getting the focus back makes it active again', ['blur', 'focus'], 'true'],
    ['a hidden window is inactive even with the focus', ['hide'], 'false'],
    ['shown again while another window has the focus, it stays inactive', ['blur', 'hide', 'show'], 'false'],
  ])('%s', (_label, steps, expected) => {
    const root = document.createElement('html');
    const fake = fakeWindow();
    const stop = followWindowActivity(root, fake.win);
    for (const step of steps) fake[step]();
    expect(root.getAttribute(WINDOW_ACTIVE_ATTRIBUTE)).toBe(expected);
    stop();
  });

  it('stops following once removed', () => {
    const root = document.createElement('html');
    const fake = fakeWindow();
    followWindowActivity(root, fake.win)();
    fake.blur();
    expect(root.getAttribute(WINDOW_ACTIVE_ATTRIBUTE)).toBe('true');
  });
});
