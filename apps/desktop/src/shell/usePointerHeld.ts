import { useEffect, useState } from 'preact/hooks';

/**
 * Whether the pointer rests on a card that goes by itself (a toast, a notice), with the handlers
 * that follow it. Once nothing is shown it is let go: the card left without a "mouseleave", and the
 * next one must not start held by a pointer that is gone.
 */
export function usePointerHeld(shown: boolean) {
  const [held, setHeld] = useState(false);
  useEffect(() => {
    if (!shown) setHeld(false);
  }, [shown]);
  return { held, onMouseEnter: () => setHeld(true), onMouseLeave: () => setHeld(false) };
}
