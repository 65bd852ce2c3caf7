import { useEffect, useRef, useState } from 'preact/hooks';
import { scrollingAncestor, whenNearView } from './nearView';

/**
 * A list read from its top that builds its first `first` rows and `later` more whenever the end of
 * those built nears the view, or the keyboard's focus reaches the last of them (so Tab walks on into
 * rows not built yet). A new `key` (another filter or search) starts again from the top. The list
 * puts `end` on an element right after its rows and `root` on its scrolling element; a list that
 * scrolls inside someone else's element (a dialog's body) leaves `root` unset and the nearest
 * scrolling ancestor is used.
 */
export function useRowsBuiltAhead<Root extends HTMLElement, End extends HTMLElement>(key: string, total: number, first: number, later: number) {
  const state = useRef({ key, built: first });
  if (state.current.key !== key) state.current = { key, built: first };
  const built = Math.min(state.current.built, total);
  const [, grow] = useState(0);
  const root = useRef<Root>(null);
  const end = useRef<End>(null);
  useEffect(() => {
    if (built >= total || !end.current) return undefined;
    return whenNearView(root.current ?? scrollingAncestor(end.current), end.current, () => {
      state.current.built = built + later;
      grow((n) => n + 1);
    }, 'below');
  }, [key, built, total, later]);
  /** For the list's focusin: `index` is the position of the row that took the focus. */
  const focused = (index: number) => {
    if (index < built - 1 || built >= total) return;
    state.current.built = built + later;
    grow((n) => n + 1);
  };
  return { built, root, end, focused };
}
