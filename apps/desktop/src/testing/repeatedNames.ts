// Buttons repeated down a list must tell their items apart, and a name given in place of a button's
// words must begin with those words (what speech input users say to press it).

/** The words a control shows, leaving out marks hidden from screen readers (a "×" beside its name). */
function visibleText(el: Element): string {
  const copy = el.cloneNode(true) as Element;
  for (const hidden of copy.querySelectorAll('[aria-hidden="true"]')) hidden.remove();
  return (copy.textContent ?? '').replace(/\s+/g, ' ').trim();
}

function accessibleName(el: HTMLElement): string {
  const label = el.getAttribute('aria-label');
  return (label ?? visibleText(el)).replace(/\s+/g, ' ').trim();
}

/** The buttons and links a screen reader lists (those hidden from it, such as a pointer-only avatar, are not). */
function buttonsIn(root: ParentNode): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>('button, [role="button"], a[href]')].filter((el) => !el.closest('[aria-hidden="true"]'));
}

/** Names that more than one button under `root` carries, each once. */
export function repeatedButtonNames(root: ParentNode): string[] {
  const seen = new Map<string, number>();
  for (const el of buttonsIn(root)) {
    const name = accessibleName(el);
    seen.set(name, (seen.get(name) ?? 0) + 1);
  }
  return [...seen].filter(([, count]) => count > 1).map(([name]) => name);
}

/** Buttons whose given name does not start with the words they show, as `shown → name`. */
export function namesHidingText(root: ParentNode): string[] {
  return buttonsIn(root)
    .filter((el) => el.hasAttribute('aria-label') && visibleText(el) !== '')
    .filter((el) => !accessibleName(el).toLocaleLowerCase('tr').startsWith(visibleText(el).toLocaleLowerCase('tr')))
    .map((el) => `${visibleText(el)} → ${accessibleName(el)}`);
}
