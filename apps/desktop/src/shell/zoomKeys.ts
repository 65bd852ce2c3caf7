// Ctrl with Plus, Minus or 0, and Ctrl with the wheel, change the interface zoom as the setting
// does and are kept with it: the web view of the desktop host has no zoom of its own, and a
// browser's page zoom would not reach the setting the next start reads.

import { DEFAULT_ZOOM_PERCENT, ZOOM_OPTIONS } from '../store';

export type ZoomMove = 'in' | 'out' | 'reset';

/** The setting's step after a move: the next step up or down from any value, 100 % on reset. */
export function zoomAfter(current: number, move: ZoomMove): number {
  if (move === 'reset') return DEFAULT_ZOOM_PERCENT;
  if (move === 'in') return ZOOM_OPTIONS.find((step) => step > current) ?? ZOOM_OPTIONS[ZOOM_OPTIONS.length - 1];
  return [...ZOOM_OPTIONS].reverse().find((step) => step < current) ?? ZOOM_OPTIONS[0];
}

/** The move a key press asks for, read from the character it types so that every layout works. */
export function zoomMoveOf(event: Pick<KeyboardEvent, 'key' | 'code' | 'ctrlKey' | 'metaKey' | 'altKey'>): ZoomMove | null {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return null;
  if (event.key === '+' || event.key === '=' || event.code === 'NumpadAdd') return 'in';
  if (event.key === '-' || event.code === 'NumpadSubtract') return 'out';
  if (event.key === '0' || event.code === 'Numpad0') return 'reset';
  return null;
}

/** The wheel distance that makes one step: a touchpad's many small deltas add up to it. */
export const WHEEL_STEP_PX = 50;

/**
 * Listens for the zoom keys and Ctrl with the wheel on the window, and hands each step to `apply`
 * with the current zoom read at that moment. Answers the removal of its listeners.
 */
export function listenForZoom(target: Window, read: () => number, apply: (percent: number) => void): () => void {
  const move = (how: ZoomMove) => {
    const current = read();
    const next = zoomAfter(current, how);
    if (next !== current) apply(next);
  };
  const onKey = (event: KeyboardEvent) => {
    const how = zoomMoveOf(event);
    if (!how) return;
    event.preventDefault();
    move(how);
  };
  let wheeled = 0;
  const onWheel = (event: WheelEvent) => {
    if (!event.ctrlKey) {
      wheeled = 0;
      return;
    }
    // Ctrl with the wheel never scrolls or zooms the page itself.
    event.preventDefault();
    const pixels = event.deltaMode === WheelEvent.DOM_DELTA_PIXEL ? event.deltaY : event.deltaY * WHEEL_STEP_PX;
    if (Math.sign(pixels) !== Math.sign(wheeled)) wheeled = 0;
    wheeled += pixels;
    if (Math.abs(wheeled) < WHEEL_STEP_PX) return;
    wheeled = 0;
    move(pixels < 0 ? 'in' : 'out');
  };
  target.addEventListener('keydown', onKey, true);
  target.addEventListener('wheel', onWheel, { capture: true, passive: false });
  return () => {
    target.removeEventListener('keydown', onKey, true);
    target.removeEventListener('wheel', onWheel, { capture: true });
  };
}
