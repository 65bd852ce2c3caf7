// Whether anyone is using the window: after a while without a key, a click, a wheel turn or a
// pointer move, the root says so, and the stylesheet holds endless decorative motion still (typing
// dots, pulsing marks, floating tiles). Each frame of such motion costs the engine a whole frame's
// work, dear where it draws without a GPU, for a screen nobody is using; the next input sets it
// going again.

/** The root attribute: "true" once nobody has used the window for `USER_IDLE_AFTER_MS`. */
export const USER_IDLE_ATTRIBUTE = 'data-user-idle';
export const USER_IDLE_AFTER_MS = 10_000;

const INPUT_EVENTS = ['pointermove', 'pointerdown', 'keydown', 'wheel', 'touchstart'] as const;

/** Keeps the root attribute in step with the user's input; answers the removal of the listeners. */
export function followUserIdle(root: HTMLElement, win: Window = window, idleAfterMs = USER_IDLE_AFTER_MS): () => void {
  let lastInput = win.performance.now();
  let idle = false;
  let timer: ReturnType<typeof setTimeout> | undefined;

  const mark = (next: boolean) => {
    idle = next;
    root.setAttribute(USER_IDLE_ATTRIBUTE, next ? 'true' : 'false');
  };
  // One timer for the whole quiet spell: input only notes its time (pointer moves come by the
  // hundred), and the timer, when it fires early, waits out the rest.
  const check = () => {
    const quiet = win.performance.now() - lastInput;
    if (quiet >= idleAfterMs) {
      timer = undefined;
      mark(true);
    } else {
      timer = setTimeout(check, idleAfterMs - quiet);
    }
  };
  const onInput = () => {
    lastInput = win.performance.now();
    if (idle) mark(false);
    timer ??= setTimeout(check, idleAfterMs);
  };

  mark(false);
  timer = setTimeout(check, idleAfterMs);
  for (const type of INPUT_EVENTS) win.addEventListener(type, onInput, { capture: true, passive: true });
  return () => {
    clearTimeout(timer);
    for (const type of INPUT_EVENTS) win.removeEventListener(type, onInput, { capture: true });
  };
}
