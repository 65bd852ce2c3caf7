// The right panel: the members of the open server or conversation, and the media shared in it.
// Shown only on windows at least 1280 px wide.

import type { ShellNavigationControl } from './shellNavigation';

export function RightPanel(_props: { nav: ShellNavigationControl }) {
  return <aside data-part="right-panel" class="hidden h-full w-64 shrink-0 border-l border-line bg-sidebar min-[1280px]:flex" />;
}
