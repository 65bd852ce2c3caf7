// Figures of a screen at a large text size, measured in the page (Chromium and the desktop host
// alike): the controls another element covers, and the texts that did not grow with the zoom.

/**
 * A page expression answering the names of the controls in view that something else covers: the
 * middle of the control, where it lies inside the view and inside every scrolling box around it
 * (scrolled out of view is not covered), is not the control when the page is asked what is there.
 */
export const COVERED_CONTROLS = `(() => {
  const controls = [...document.querySelectorAll('button, a[href], input, select, textarea, [tabindex="0"]')];
  const covered = [];
  for (const control of controls) {
    const r = control.getBoundingClientRect();
    // Not drawn: hidden, or kept for screen readers only (a 1 px box until it is focused).
    if (r.width <= 1 || r.height <= 1 || getComputedStyle(control).visibility === 'hidden') continue;
    let left = Math.max(r.left, 0), right = Math.min(r.right, innerWidth), top = Math.max(r.top, 0), bottom = Math.min(r.bottom, innerHeight);
    for (let box = control.parentElement; box; box = box.parentElement) {
      const style = getComputedStyle(box);
      if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
      const b = box.getBoundingClientRect();
      left = Math.max(left, b.left); right = Math.min(right, b.right); top = Math.max(top, b.top); bottom = Math.min(bottom, b.bottom);
    }
    if (right - left < 1 || bottom - top < 1) continue;
    const hit = document.elementFromPoint((left + right) / 2, (top + bottom) / 2);
    if (hit && (control.contains(hit) || hit.contains(control))) continue;
    covered.push((control.getAttribute('aria-label') || control.textContent || control.tagName).trim().slice(0, 40) + ' under ' + (hit ? (hit.getAttribute('data-part') || hit.tagName) : 'nothing'));
  }
  return covered;
})()`;

/**
 * A page expression answering, for every element that draws text of its own, its font size in
 * pixels, keyed by a path that stays the same across zoom steps.
 */
export const TEXT_SIZES = `(() => {
  const sizes = {};
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const element = node.parentElement;
    if (!element || !node.textContent.trim() || element.getClientRects().length === 0) continue;
    let path = '';
    for (let e = element; e && e !== document.body; e = e.parentElement) path = e.tagName + ':' + [...(e.parentElement?.children ?? [])].indexOf(e) + '/' + path;
    sizes[path + ' ' + node.textContent.trim().slice(0, 20)] = parseFloat(getComputedStyle(element).fontSize);
  }
  return sizes;
})()`;

/** The texts whose size did not follow the zoom from one measure to the other, with both sizes. */
export function textsNotScaled(before: Record<string, number>, after: Record<string, number>, ratio: number): string[] {
  return Object.entries(before)
    .filter(([key, size]) => key in after && Math.abs(after[key] - size * ratio) > 0.6)
    .map(([key, size]) => `${key}: ${size} → ${after[key]}`);
}

/**
 * A page expression answering the names of the controls inside the first element matching the
 * selector that a box around them cuts off where no box between them scrolls on that axis: such a
 * control can be neither seen nor reached with the mouse.
 */
export const clippedControls = (scope: string) => `(() => {
  const clipped = [];
  const scope = document.querySelector(${JSON.stringify(scope)});
  for (const control of scope ? scope.querySelectorAll('button, a[href], input, select, textarea') : []) {
    const r = control.getBoundingClientRect();
    if (r.width <= 1 || r.height <= 1 || getComputedStyle(control).visibility === 'hidden') continue;
    let scrollsX = false, scrollsY = false;
    for (let box = control.parentElement; box && box !== document.body; box = box.parentElement) {
      const style = getComputedStyle(box);
      if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
      scrollsX ||= ['auto', 'scroll'].includes(style.overflowX);
      scrollsY ||= ['auto', 'scroll'].includes(style.overflowY);
      const b = box.getBoundingClientRect();
      const cutX = !scrollsX && (r.left < b.left - 0.5 || r.right > b.right + 0.5);
      const cutY = !scrollsY && (r.top < b.top - 0.5 || r.bottom > b.bottom + 0.5);
      if (cutX || cutY) {
        clipped.push((control.getAttribute('aria-label') || control.textContent || control.tagName).trim().slice(0, 40));
        break;
      }
    }
  }
  return clipped;
})()`;
