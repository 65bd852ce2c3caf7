// Whether the user asked the system for less motion. Stylesheets answer it with a media query; this
// is for the motion a script drives (a turning carousel, a gliding scroll), which CSS cannot stop.

import { useEffect, useState } from 'preact/hooks';

export const REDUCED_MOTION_QUERY = '(prefers-reduced-motion: reduce)';

function motionQuery(win: Window): MediaQueryList | null {
  return typeof win.matchMedia === 'function' ? win.matchMedia(REDUCED_MOTION_QUERY) : null;
}

export function prefersReducedMotion(win: Window = window): boolean {
  return motionQuery(win)?.matches ?? false;
}

/** The preference, kept current while the user changes it in the system. */
export function usePrefersReducedMotion(win: Window = window): boolean {
  const [reduced, setReduced] = useState(() => prefersReducedMotion(win));
  useEffect(() => {
    const query = motionQuery(win);
    if (!query) return undefined;
    const update = () => setReduced(query.matches);
    update();
    query.addEventListener('change', update);
    return () => query.removeEventListener('change', update);
  }, [win]);
  return reduced;
}
