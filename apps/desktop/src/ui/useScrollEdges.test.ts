// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { scrollEdges, scrollToClear, SCROLL_FADE_PX, thumbPlace } from './useScrollEdges';

// A column 300 px high in view; the fades take 28 px at each edge with more beyond it.
const VIEW = { top: 100, bottom: 400 };

describe('a column that scrolls without a bar', () => {
  it.each([
    ['all of it shows', { scrollTop: 0, scrollHeight: 300, clientHeight: 300 }, { above: false, below: false }],
    ['a fraction of a pixel hides at a zoom', { scrollTop: 0, scrollHeight: 300.5, clientHeight: 300 }, { above: false, below: false }],
    ['at the top of a longer column', { scrollTop: 0, scrollHeight: 600, clientHeight: 300 }, { above: false, below: true }],
    ['in the middle', { scrollTop: 150, scrollHeight: 600, clientHeight: 300 }, { above: true, below: true }],
    ['at the end, left a fraction short', { scrollTop: 299.5, scrollHeight: 600, clientHeight: 300 }, { above: true, below: false }],
  ])('tells which edges have more beyond them: %s', (_, column, edges) => {
    expect(scrollEdges(column)).toEqual(edges);
  });

  it.each([
    ['clear of both fades', { top: 200, bottom: 255 }, 0],
    ['cut off at the foot', { top: 360, bottom: 415 }, 415 - (400 - SCROLL_FADE_PX)],
    ['wholly below the column', { top: 700, bottom: 755 }, 755 - (400 - SCROLL_FADE_PX)],
    ['under the top fade', { top: 110, bottom: 165 }, 110 - (100 + SCROLL_FADE_PX)],
    ['wholly above the column', { top: -200, bottom: -145 }, -200 - (100 + SCROLL_FADE_PX)],
    ['taller than the room between the fades, its top in view', { top: 150, bottom: 420 }, 150 - (100 + SCROLL_FADE_PX)],
    ['taller than the column itself', { top: 50, bottom: 450 }, 0],
  ])('scrolls a focused control clear of the fades: %s', (_, box, by) => {
    expect(scrollToClear(box, VIEW)).toBe(by);
  });

  it.each([
    ['all of it shows', { scrollTop: 0, scrollHeight: 300, clientHeight: 300 }, null],
    ['at the top', { scrollTop: 0, scrollHeight: 600, clientHeight: 300 }, { top: 0, height: 150 }],
    ['at the end', { scrollTop: 300, scrollHeight: 600, clientHeight: 300 }, { top: 150, height: 150 }],
    ['a very long column keeps a thumb one can see', { scrollTop: 9700, scrollHeight: 10000, clientHeight: 300 }, { top: 276, height: 24 }],
  ])('places the thumb beside it: %s', (_, column, place) => {
    expect(thumbPlace(column)).toEqual(place);
  });
});
