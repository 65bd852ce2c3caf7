// After a control holding the focus goes away (a screen replaced, a dock closed), the focus falls
// to the page's body, where the next Tab starts from the top of the page. The screens that replace
// it put the focus on the control the user goes on with, unless the user is already somewhere.

/** True while no control holds the focus: it fell to the page, or never moved. */
export function focusIsLost(): boolean {
  const focused = document.activeElement;
  return focused === null || focused === document.body || focused === document.documentElement;
}

type Candidate = (() => HTMLElement | null | undefined) | undefined;

/**
 * Focuses the first of the candidates that is on the page, takes the focus and passes `allowed`;
 * answers whether one took it.
 */
export function focusFirst(candidates: Candidate[], allowed: (element: HTMLElement) => boolean = () => true): boolean {
  for (const candidate of candidates) {
    const element = candidate?.();
    if (!element?.isConnected || !allowed(element)) continue;
    element.focus();
    if (document.activeElement === element) return true;
  }
  return false;
}

/** Focuses the first of the candidates that exists, if the focus is lost; answers whether one took it. */
export function recoverFocus(...candidates: Candidate[]): boolean {
  return focusIsLost() && focusFirst(candidates);
}
