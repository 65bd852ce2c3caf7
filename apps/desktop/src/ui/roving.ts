// One tab stop for a group of items (tabs, radio buttons, message rows), the arrow keys moving
// between them: the usual keyboard pattern, worked out once for every group of the interface.

export interface RovingOptions {
  /** Which arrow keys move: Left/Right, Up/Down, or both pairs. */
  orientation: 'horizontal' | 'vertical' | 'both';
  /** Past the last item the first one comes (tabs, radios); a list of messages stops at its ends. */
  wrap: boolean;
}

const STEPS: Record<string, { step: -1 | 1; axis: 'horizontal' | 'vertical' }> = {
  ArrowLeft: { step: -1, axis: 'horizontal' },
  ArrowRight: { step: 1, axis: 'horizontal' },
  ArrowUp: { step: -1, axis: 'vertical' },
  ArrowDown: { step: 1, axis: 'vertical' },
};

/**
 * The index a key moves to from `index` in a group of `count` items, or null when the key is not
 * one of the group's (the caller then leaves the event alone). Home and End reach the ends.
 */
export function rovingTarget(key: string, index: number, count: number, { orientation, wrap }: RovingOptions): number | null {
  if (count <= 0) return null;
  if (key === 'Home') return 0;
  if (key === 'End') return count - 1;
  const move = STEPS[key];
  if (!move || (orientation !== 'both' && move.axis !== orientation)) return null;
  // An index outside the group (nothing chosen yet) starts from the end the key comes from.
  const from = index < 0 || index >= count ? (move.step === 1 ? -1 : count) : index;
  const next = from + move.step;
  if (wrap) return (next + count) % count;
  return Math.min(count - 1, Math.max(0, next));
}

/** False for a key press the group leaves to the page: with a modifier (a shortcut), or while composing. */
export function isPlainKey(event: KeyboardEvent): boolean {
  return !event.altKey && !event.ctrlKey && !event.metaKey && !event.isComposing;
}

/**
 * The key handler of a group of tabs or radio buttons, set on the element holding them: the arrow
 * keys (and Home, End) move the focus to an item and choose it, as a click on it would. The items
 * are the group's elements of that role, in page order, skipping disabled ones; each item sets its
 * own `tabIndex` (0 for the chosen one, -1 for the others), so that the group is one tab stop.
 */
export function rovingGroupKeys(role: 'tab' | 'radio', options: RovingOptions): (event: KeyboardEvent) => void {
  return (event) => {
    if (!isPlainKey(event) || event.defaultPrevented) return;
    const group = event.currentTarget as HTMLElement;
    const items = Array.from(group.querySelectorAll<HTMLElement>(`[role="${role}"]`)).filter((item) => !(item as HTMLButtonElement).disabled);
    const from = items.indexOf(event.target as HTMLElement);
    // Keys pressed in anything else inside the group (a field beside the items) are its own.
    if (from < 0) return;
    const to = rovingTarget(event.key, from, items.length, options);
    if (to === null) return;
    event.preventDefault();
    items[to].focus();
    if (to !== from) items[to].click();
  };
}
