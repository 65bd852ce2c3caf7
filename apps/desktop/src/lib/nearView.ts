// Long lists build their rows as the reader nears them rather than all at once: these helpers tell
// a list when an edge of what it has built comes near the view.

/** How far beyond the view rows are built before the reader gets there. */
export const BUILD_AHEAD_PX = 800;

/** Runs `work` when the page is idle (soon regardless); answers the cancel. */
export function whenIdle(work: () => void): () => void {
  if (typeof requestIdleCallback === 'function') {
    const id = requestIdleCallback(work, { timeout: 200 });
    return () => cancelIdleCallback(id);
  }
  const id = setTimeout(work, 0);
  return () => clearTimeout(id);
}

/**
 * Calls `near` whenever `target` is within BUILD_AHEAD_PX of the view of `root` on the given side
 * (also at once, when it already is); answers the cancel. Without intersection observers, calls it
 * when idle.
 */
export function whenNearView(root: HTMLElement, target: HTMLElement, near: () => void, side: 'above' | 'below'): () => void {
  if (typeof IntersectionObserver === 'undefined') return whenIdle(near);
  const margin = side === 'above' ? `${BUILD_AHEAD_PX}px 0px 0px 0px` : `0px 0px ${BUILD_AHEAD_PX}px 0px`;
  const observer = new IntersectionObserver((entries) => {
    if (entries.some((entry) => entry.isIntersecting)) near();
  }, { root, rootMargin: margin });
  observer.observe(target);
  return () => observer.disconnect();
}

/** The nearest ancestor that scrolls vertically, else the document's root element. */
export function scrollingAncestor(element: HTMLElement): HTMLElement {
  for (let at = element.parentElement; at !== null; at = at.parentElement) {
    const overflow = getComputedStyle(at).overflowY;
    if (overflow === 'auto' || overflow === 'scroll') return at;
  }
  return element.ownerDocument.documentElement;
}
