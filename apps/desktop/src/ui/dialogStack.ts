// The dialogs open on the page, so that Escape reaches the topmost one wherever the focus is (also
// after the focused control went away and the focus fell to the page's body), and so that corner
// cards can step aside while a dialog is up.

import { useEffect, useState } from 'preact/hooks';

interface OpenDialog {
  layer: number;
  /** Opening order: of two dialogs on one layer, the later one is on top. */
  order: number;
  /** Called for an Escape that nothing inside the page handled first. */
  escape(): void;
}

const open: OpenDialog[] = [];
const watchers = new Set<() => void>();
let opened = 0;
let returningFocus = 0;

function topmost(): OpenDialog | undefined {
  let top: OpenDialog | undefined;
  for (const entry of open) {
    if (!top || entry.layer > top.layer || (entry.layer === top.layer && entry.order > top.order)) top = entry;
  }
  return top;
}

// Listening on the window, after the event has passed every element and the document, lets a menu
// or an edit box inside the dialog take its own Escape first (it marks the event handled).
function onKey(event: KeyboardEvent) {
  if (event.key !== 'Escape' || event.defaultPrevented || event.isComposing) return;
  const top = topmost();
  if (!top) return;
  event.preventDefault();
  top.escape();
}

function changed() {
  for (const watcher of watchers) watcher();
}

/** Registers an open dialog; answers its removal. */
export function openDialog(layer: number, escape: () => void): () => void {
  const entry: OpenDialog = { layer, order: (opened += 1), escape };
  if (open.length === 0) window.addEventListener('keydown', onKey);
  open.push(entry);
  changed();
  return () => {
    const index = open.indexOf(entry);
    if (index >= 0) open.splice(index, 1);
    if (open.length === 0) window.removeEventListener('keydown', onKey);
    changed();
  };
}

/** True while a dialog is open on a layer above the given one. */
export function dialogOpenAbove(layer: number): boolean {
  return open.some((entry) => entry.layer > layer);
}

/** True while at least one dialog is open; re-renders the caller when that changes. */
export function useDialogOpen(): boolean {
  const [any, setAny] = useState(open.length > 0);
  useEffect(() => {
    const watcher = () => setAny(open.length > 0);
    watchers.add(watcher);
    watcher();
    return () => void watchers.delete(watcher);
  }, []);
  return any;
}

/** Marks the time between a dialog closing and its focus arriving back at the control that opened it. */
export function focusReturnStarted(): void {
  returningFocus += 1;
}

export function focusReturnEnded(): void {
  returningFocus = Math.max(0, returningFocus - 1);
}

/**
 * True while a closing dialog hands the focus back. A label that follows the keyboard's focus does
 * not show for that: the user did not move to the control, the dialog went away.
 */
export function isFocusReturning(): boolean {
  return returningFocus > 0;
}
