/** The root attribute that says whether the window is in front: "true", or "false" while it is hidden, minimised or unfocused. */
export const WINDOW_ACTIVE_ATTRIBUTE = 'data-window-active';

/**
 * Keeps the root attribute in step with the window's focus and visibility, so the stylesheet can
 * hold endless animations still while nobody looks at them (minimising also takes the focus away).
 * Answers the removal of the listeners.
 */
export function followWindowActivity(root: HTMLElement, win: Window = window): () => void {
  const doc = win.document;
  const update = () => {
    const active = doc.visibilityState === 'visible' && doc.hasFocus();
    root.setAttribute(WINDOW_ACTIVE_ATTRIBUTE, active ? 'true' : 'false');
  };
  update();
  win.addEventListener('focus', update);
  win.addEventListener('blur', update);
  doc.addEventListener('visibilitychange', update);
  return () => {
    win.removeEventListener('focus', update);
    win.removeEventListener('blur', update);
    doc.removeEventListener('visibilitychange', update);
  };
}
