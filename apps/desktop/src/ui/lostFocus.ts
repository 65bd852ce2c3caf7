// After a control holding the focus goes away (a screen replaced, a dock closed), the focus falls
// to the page's body, where the next Tab starts from the top of the page. The screens that replace
// it put the focus on the control the user goes on with, unless the user is already somewhere.

import { tabbablesIn } from './tabOrder';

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

/** The element and its ancestors, nearest first: where it was, to find what lies near once it is gone. */
export function placeOf(element: Element): Element[] {
  const place: Element[] = [];
  for (let at: Element | null = element; at !== null && at !== document.body; at = at.parentElement) place.push(at);
  return place;
}

const isModalCard = (element: Element) => element.getAttribute('aria-modal') === 'true';

/**
 * The first control the keyboard can reach in the nearest part of the place (a control that went
 * away and its ancestors, nearest first) that is still on the page, within `area`: the rest of the
 * row a replaced button was in, the list a removed row was in.
 */
export function nearestControl(place: Element[], area: HTMLElement): HTMLElement | undefined {
  for (const part of place) {
    if (!part.isConnected) continue;
    if (!(part instanceof HTMLElement) || !area.contains(part) || part === area) return undefined;
    const [first] = tabbablesIn(part);
    if (first) return first;
  }
  return undefined;
}

/**
 * The control to go on with once the focused one went away: the first the keyboard can reach in
 * the nearest part of the page that is still there (the next report of a list, the dialog the button
 * was in), inside the topmost open dialog when one is open. A control of a dialog that closed along
 * with it, or one whose whole screen was replaced, has no such part: the page's own fallback, then.
 */
function moveNear(place: Element[], dialog: HTMLElement | null, fallback: () => HTMLElement | null | undefined): boolean {
  const takes = (element: HTMLElement) => {
    element.focus();
    return document.activeElement === element;
  };
  for (const part of place) {
    if (!part.isConnected) {
      // A screen that replaced another places the focus itself, and so does whatever removes a part
      // marked as placing it (leaving the voice room hands it to the channel left): moving it here
      // first would take it from there.
      if (part.hasAttribute('data-screen') || part.hasAttribute('data-places-focus')) return true;
      if (isModalCard(part)) break;
      continue;
    }
    // A part as large as a screen, or holding one (the page's overlay layer), is no place near the
    // control: its first control could be anywhere.
    if (!(part instanceof HTMLElement) || (dialog !== null && !dialog.contains(part)) || part.hasAttribute('data-screen') || part.querySelector('[data-screen]')) break;
    // A control out of the layout does not take the focus: the next one is tried.
    if (tabbablesIn(part).some(takes)) return true;
    if (isModalCard(part) && takes(part)) return true;
  }
  if (dialog !== null) return tabbablesIn(dialog).some(takes) || takes(dialog);
  const last = fallback();
  return last ? takes(last) : false;
}

/** The dialog the user is in: the open modal card drawn on top. */
function topmostDialog(): HTMLElement | null {
  const cards = Array.from(document.querySelectorAll<HTMLElement>('[aria-modal="true"]'));
  const layer = (card: HTMLElement) => Number(card.parentElement?.style.zIndex || 0);
  return cards.reduce<HTMLElement | null>((top, card) => (top === null || layer(card) >= layer(top) ? card : top), null);
}

/** How long the page's fallback may wait for the place it prefers (a conversation's composer) to appear. */
export const SETTLE_MS = 600;

/**
 * Keeps the focus from staying on the page's body when the control that held it goes away (a
 * button replaced by its result, a row removed, a dialog that closed with its opener gone): unless
 * something else placed it first, it moves to what lies nearest, or to `fallback` (where the page's
 * work goes on). The fallback is asked whether the page has settled: until then it may answer none,
 * to wait for the place it prefers (a server chosen in the palette opens its channel a moment
 * later). Answers how to stop.
 */
export function keepFocusFromFalling(fallback: (settled: boolean) => HTMLElement | null | undefined): () => void {
  let place: Element[] = [];
  let timer: ReturnType<typeof setTimeout> | undefined;
  let settle: ReturnType<typeof setTimeout> | undefined;
  const remember = (event: FocusEvent) => {
    if (event.target instanceof Element) place = placeOf(event.target);
    clearTimeout(settle);
    settle = undefined;
  };
  // The page has settled once the settle timer, started by the first attempt that found no place,
  // has run out.
  const attempt = (last: Element, settled: boolean) => {
    if (!focusIsLost() || place[0] !== last) return;
    if (moveNear(place, topmostDialog(), () => fallback(settled)) || settled || settle !== undefined) return;
    settle = setTimeout(() => {
      settle = undefined;
      attempt(last, true);
    }, SETTLE_MS);
  };
  const check = () => {
    const [last] = place;
    if (last === undefined || last.isConnected || !focusIsLost() || timer !== undefined) return;
    // The dialogs and screens hand the focus back a moment later; this only places what they left.
    timer = setTimeout(() => {
      timer = undefined;
      attempt(last, false);
    });
  };
  document.addEventListener('focusin', remember, true);
  const observer = new MutationObserver(check);
  observer.observe(document.body, { childList: true, subtree: true });
  return () => {
    document.removeEventListener('focusin', remember, true);
    observer.disconnect();
    clearTimeout(timer);
    clearTimeout(settle);
  };
}
