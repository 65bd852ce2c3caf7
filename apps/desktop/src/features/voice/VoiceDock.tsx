import type { ShellNavigation } from '../../shell/navigation';

/** The voice dock at the foot of the sidebar: the current room and its switches. */
export function VoiceDock(_props: { nav: ShellNavigation }) {
  return null;
}
