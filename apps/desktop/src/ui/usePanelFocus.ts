import type { RefObject } from 'preact';
import { useLayoutEffect, useRef } from 'preact/hooks';

const FOCUSABLE = 'button, [href], input, select, textarea, [tabindex]';
const FIELD = 'input:not([type="hidden"]), select, textarea';

function usable(element: HTMLElement): boolean {
  return !(element as HTMLButtonElement).disabled && element.tabIndex >= 0 && !element.closest('[hidden], [inert]');
}

/** Where the focus goes in an opened panel: its first field, else its first control, else itself. */
export function firstFocusTarget(panel: HTMLElement): HTMLElement {
  const fields = Array.from(panel.querySelectorAll<HTMLElement>(FIELD)).filter(usable);
  if (fields.length > 0) return fields[0];
  return Array.from(panel.querySelectorAll<HTMLElement>(FOCUSABLE)).find(usable) ?? panel;
}

export interface PanelFocus<T extends HTMLElement> {
  ref: RefObject<T>;
  onKeyDown(event: KeyboardEvent): void;
}

/**
 * An inline panel (the page goes on around it, unlike a dialog): the focus moves into it when it
 * opens, Escape inside it closes it, and when it goes away holding the focus (Escape, its close
 * button, its own submit), the focus goes back to the control that opened it. An opener gone in the
 * meantime (a message's bar, built only while its row holds the focus) hands over to the nearest
 * focusable element that held it, such as its row. `initial` picks the control to start on.
 */
export function usePanelFocus<T extends HTMLElement>(onClose: () => void, initial?: (panel: T) => HTMLElement | null): PanelFocus<T> {
  const ref = useRef<T>(null);
  const latest = useRef(onClose);
  latest.current = onClose;
  const start = useRef(initial);

  useLayoutEffect(() => {
    const panel = ref.current;
    if (!panel) return undefined;
    const focused = document.activeElement;
    const opener = focused instanceof HTMLElement && focused !== document.body && !panel.contains(focused) ? focused : null;
    const holder = opener?.parentElement?.closest<HTMLElement>('[tabindex]') ?? null;
    (start.current?.(panel) ?? firstFocusTarget(panel)).focus();
    return () => {
      const now = document.activeElement;
      // The focus was taken elsewhere on purpose (the trigger pressed again, the composer): leave it.
      if (now && now !== document.body && !panel.contains(now)) return;
      [opener, holder].find((element) => element?.isConnected && !panel.contains(element))?.focus();
    };
  }, []);

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key !== 'Escape' || event.defaultPrevented || event.isComposing) return;
    event.preventDefault();
    latest.current();
  };
  return { ref, onKeyDown };
}
