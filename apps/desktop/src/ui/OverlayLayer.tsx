import type { ComponentChildren } from 'preact';
import { createPortal } from 'preact/compat';

export const OVERLAY_ROOT_ID = 'overlay-root';

/**
 * The page's overlay layer: one element at the end of the body, beside the interface's root. What
 * is drawn here escapes the containment, clipping and stacking of whatever opened it (a list row
 * that skips painting while out of view, a scrolling column).
 */
export function overlayRoot(): HTMLElement {
  const found = document.getElementById(OVERLAY_ROOT_ID);
  if (found) return found;
  const root = document.createElement('div');
  root.id = OVERLAY_ROOT_ID;
  document.body.append(root);
  return root;
}

/** Draws its children in the overlay layer, wherever it is rendered. */
export function OverlayLayer({ children }: { children: ComponentChildren }) {
  return createPortal(<>{children}</>, overlayRoot());
}
