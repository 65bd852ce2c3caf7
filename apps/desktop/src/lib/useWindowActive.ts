import { useEffect, useState } from 'preact/hooks';
import { isWindowActive, watchWindowActivity } from './windowActivity';

/** Whether the window is in front, kept current; work that only shows off can wait while it is not. */
export function useWindowActive(win: Window = window): boolean {
  const [active, setActive] = useState(() => isWindowActive(win));
  useEffect(() => {
    setActive(isWindowActive(win));
    return watchWindowActivity(win, setActive);
  }, [win]);
  return active;
}
