// A button that turns disabled while it holds the focus (a save running, a switch waiting for the
// host) would drop the focus to the page: the engine moves it off disabled controls, and the next
// Tab starts from the top. While it holds the focus such a button is marked aria-disabled and
// ignores presses instead; it takes the real disabled state once the focus has left it.

import type { RefObject } from 'preact';
import { useRef, useState } from 'preact/hooks';

export interface FocusSafeDisabled {
  ref: RefObject<HTMLButtonElement>;
  /** The native disabled state to render. */
  disabled: boolean;
  /** Set while the button is disabled but keeps the focus. */
  ariaDisabled: true | undefined;
  /** Hands the press on, unless the button is disabled; a refused press does not submit a form either. */
  guard<E extends Event>(handler: ((event: E) => unknown) | undefined): (event: E) => void;
  /** Ends the hold as the focus leaves, so the button then takes its real disabled state. */
  onBlur(event: FocusEvent, handler?: (event: FocusEvent) => unknown): void;
}

export function useFocusSafeDisabled(disabled: boolean | undefined): FocusSafeDisabled {
  const ref = useRef<HTMLButtonElement>(null);
  const [, update] = useState(0);
  const held = !!disabled && ref.current !== null && ref.current === document.activeElement;
  return {
    ref,
    disabled: !!disabled && !held,
    ariaDisabled: held || undefined,
    guard: (handler) => (event) => {
      if (disabled) {
        event.preventDefault();
        return;
      }
      void handler?.(event);
    },
    onBlur: (event, handler) => {
      if (held) update((n) => n + 1);
      void handler?.(event);
    },
  };
}
