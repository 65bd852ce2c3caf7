// The page's tab order, for a group that is one tab stop however many controls its items hold (a
// message list): Tab leaves the group from the end of its active item instead of walking through
// the controls of every other item.

const FOCUSABLE = 'a[href], button, input, select, textarea, [tabindex], [contenteditable="true"]';

/** Whether Tab may stop on the element, as far as the page can tell without asking the layout. */
export function isTabbable(element: HTMLElement): boolean {
  if (element.tabIndex < 0 || (element as HTMLButtonElement).disabled) return false;
  if (element.closest('[hidden], [inert], [aria-hidden="true"]')) return false;
  return getComputedStyle(element).visibility !== 'hidden';
}

/** The element and its descendants that Tab may stop on, in page order. */
export function tabbablesIn(root: HTMLElement): HTMLElement[] {
  const inside = Array.from(root.querySelectorAll<HTMLElement>(FOCUSABLE)).filter(isTabbable);
  return isTabbable(root) ? [root, ...inside] : inside;
}

/**
 * Moves the focus to the first control after `container` in the page (`step` 1) or the last one
 * before it (-1), skipping those the engine will not focus; answers whether one took it.
 */
export function focusBeyond(container: HTMLElement, step: 1 | -1): boolean {
  const all = Array.from(container.ownerDocument.querySelectorAll<HTMLElement>(FOCUSABLE));
  const candidates =
    step === 1
      ? all.filter((e) => (container.compareDocumentPosition(e) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0 && !container.contains(e))
      : all.filter((e) => (container.compareDocumentPosition(e) & Node.DOCUMENT_POSITION_PRECEDING) !== 0 && !e.contains(container)).reverse();
  for (const candidate of candidates) {
    if (!isTabbable(candidate)) continue;
    candidate.focus();
    // A control out of the layout (display: none) does not take the focus: try the next one.
    if (candidate.ownerDocument.activeElement === candidate) return true;
  }
  return false;
}
