/** The root attribute that says whether the window is in front: "true", or "false" while it is hidden, minimised or unfocused. */
export const WINDOW_ACTIVE_ATTRIBUTE = 'data-window-active';

/** Whether the window is in front: visible and focused (minimising also takes the focus away). */
export function isWindowActive(win: Window = window): boolean {
  return win.document.visibilityState === 'visible' && win.document.hasFocus();
}

/** Calls back with the new state whenever the window comes to the front or leaves it; answers the removal. */
export function watchWindowActivity(win: Window, onChange: (active: boolean) => void): () => void {
  const update = () => onChange(isWindowActive(win));
  win.addEventListener('focus', update);
  win.addEventListener('blur', update);
  win.document.addEventListener('visibilitychange', update);
  return () => {
    win.removeEventListener('focus', update);
    win.removeEventListener('blur', update);
    win.document.removeEventListener('visibilitychange', update);
  };
}

/**
 * Keeps the root attribute in step with the window, so the stylesheet can hold endless animations
 * still while nobody looks at them. Answers the removal of the listeners.
 */
export function followWindowActivity(root: HTMLElement, win: Window = window): () => void {
  const mark = (active: boolean) => root.setAttribute(WINDOW_ACTIVE_ATTRIBUTE, active ? 'true' : 'false');
  mark(isWindowActive(win));
  return watchWindowActivity(win, mark);
}
