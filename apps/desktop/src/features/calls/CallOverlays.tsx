import type { ShellNavigation } from '../../shell/navigation';

/** The ringing overlay and the incoming-call dialog, drawn by the shell above everything else. */
export function CallOverlays(_props: { nav: ShellNavigation }) {
  return null;
}
