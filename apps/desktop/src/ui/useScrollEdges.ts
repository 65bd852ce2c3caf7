import type { RefObject } from 'preact';
import { useLayoutEffect, useRef } from 'preact/hooks';

/** The strip at an edge with more beyond it that a fade covers (`.t-rail-fade-top`, `-bottom`), in CSS pixels. */
export const SCROLL_FADE_PX = 28;

/** Which edges of a scrolling column have more beyond them. */
export function scrollEdges(column: Pick<HTMLElement, 'scrollTop' | 'scrollHeight' | 'clientHeight'>): { above: boolean; below: boolean } {
  const hidden = column.scrollHeight - column.clientHeight;
  // The engine may leave a fraction of a pixel at either end when the zoom is not a whole number.
  return { above: hidden > 1 && column.scrollTop > 1, below: hidden > 1 && column.scrollTop < hidden - 1 };
}

/**
 * How far to scroll a column so that a box inside it lies clear of the faded strips: negative
 * upwards, positive downwards, zero when it already does (or is taller than the room between them).
 */
export function scrollToClear(box: { top: number; bottom: number }, view: { top: number; bottom: number }, fade = SCROLL_FADE_PX): number {
  const top = box.top - (view.top + fade);
  const bottom = box.bottom - (view.bottom - fade);
  if (top < 0 && bottom <= 0) return top;
  if (bottom > 0 && top >= 0) return Math.min(top, bottom);
  return 0;
}

/** The shortest thumb, in CSS pixels, so that a long column's thumb stays visible. */
const MIN_THUMB_PX = 24;

/**
 * Where a thin thumb beside a column shows its place, from the column's top: null when all of it
 * shows.
 */
export function thumbPlace(column: Pick<HTMLElement, 'scrollTop' | 'scrollHeight' | 'clientHeight'>): { top: number; height: number } | null {
  const hidden = column.scrollHeight - column.clientHeight;
  if (hidden <= 1) return null;
  const height = Math.max(MIN_THUMB_PX, (column.clientHeight * column.clientHeight) / column.scrollHeight);
  const top = (Math.min(Math.max(column.scrollTop, 0), hidden) / hidden) * (column.clientHeight - height);
  return { top, height };
}

export interface ScrollEdges<T extends HTMLElement> {
  column: RefObject<T>;
  /** A thin mark laid beside the column (positioned against their common parent), drawn as a thumb. */
  thumb: RefObject<HTMLSpanElement>;
}

/**
 * A column that scrolls without a bar (the rail, whose 72 px a bar would eat into) still shows that
 * more lies beyond it: it is marked `data-more-above` and `data-more-below`, which show fades laid
 * over those edges (siblings after it, such as `.t-rail-fade-top`), and a thin thumb beside it (drawn over the parent, taking no width)
 * shows where it stands, whenever it scrolls, changes size or gains or loses content. A control the
 * focus moves to is scrolled clear of the fades (before its own focus handlers measure it, so a
 * tooltip lands beside it), so the keyboard never lands on something cut off or faded out.
 */
export function useScrollEdges<T extends HTMLElement>(): ScrollEdges<T> {
  const ref = useRef<T>(null);
  const thumb = useRef<HTMLSpanElement>(null);
  useLayoutEffect(() => {
    const column = ref.current;
    if (!column) return undefined;
    const mark = () => {
      const { above, below } = scrollEdges(column);
      column.dataset.moreAbove = String(above);
      column.dataset.moreBelow = String(below);
      const place = thumbPlace(column);
      if (!thumb.current) return;
      thumb.current.hidden = place === null;
      if (place) {
        thumb.current.style.top = `${column.offsetTop + place.top}px`;
        thumb.current.style.height = `${place.height}px`;
      }
    };
    const keepClear = (event: FocusEvent) => {
      if (event.target === column || !(event.target instanceof Element)) return;
      const by = scrollToClear(event.target.getBoundingClientRect(), column.getBoundingClientRect());
      if (by !== 0) column.scrollTop += by;
      mark();
    };
    mark();
    column.addEventListener('scroll', mark, { passive: true });
    column.addEventListener('focus', keepClear, true);
    const resized = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(mark);
    resized?.observe(column);
    const changed = new MutationObserver(mark);
    changed.observe(column, { childList: true, subtree: true });
    return () => {
      column.removeEventListener('scroll', mark);
      column.removeEventListener('focus', keepClear, true);
      resized?.disconnect();
      changed.disconnect();
    };
  }, []);
  return { column: ref, thumb };
}
