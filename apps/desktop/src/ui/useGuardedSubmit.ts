import { useRef, useState } from 'preact/hooks';

/**
 * A form's submit handler that runs after the page's own field checks and ignores further submits
 * (a double Enter, a second click) while the previous one is still running.
 */
export function useGuardedSubmit(handler: () => Promise<unknown>) {
  const running = useRef(false);
  const [busy, setBusy] = useState(false);
  const onSubmit = (event: Event) => {
    event.preventDefault();
    if (running.current) return;
    running.current = true;
    setBusy(true);
    void handler()
      .catch(() => undefined)
      .finally(() => {
        running.current = false;
        setBusy(false);
      });
  };
  return { busy, onSubmit };
}
