// @vitest-environment node
// White text on a fixed Tailwind fill (a toast, a badge, a coloured button) must hold 4.5:1 as well;
// emerald and amber in their middle tones read at 2 to 3.8:1. The components are scanned for class
// lists that put white text on such a fill, and each fill is measured in the colours Tailwind defines.
// A fill from the palette (`bg-accent`, `bg-accent-fill`) changes with the theme, so it is measured
// in each of the five palettes: the dark one's accent is light, and white on it cannot be read.

import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { luminance, paletteNames, SRC, sourceFiles, tailwindColours } from '../testing/colours';

const THEMES = ['cloud', 'sky', 'lavender', 'sand', 'twilight'] as const;

const againstWhite = (rgb: readonly number[]) => 1.05 / (luminance(rgb) + 0.05);

/** Each class list (a quoted text) that sets white text and a fill, with the fill's name. */
function whiteOnFills(pattern = /^!?bg-([a-z]+-\d+)!?$/): { where: string; fill: string }[] {
  const found: { where: string; fill: string }[] = [];
  for (const file of sourceFiles(SRC, /\.tsx$/)) {
    readFileSync(file, 'utf8')
      .split('\n')
      .forEach((line, index) => {
        for (const quoted of line.matchAll(/(["'`])([^"'`]*)\1/g)) {
          const classes = quoted[2].split(/\s+/);
          if (!classes.some((c) => /^!?text-white!?$/.test(c))) continue;
          for (const c of classes) {
            const fill = pattern.exec(c);
            if (fill) found.push({ where: `${file.slice(SRC.length)}:${index + 1}`, fill: fill[1] });
          }
        }
      });
  }
  return found;
}

/** A token's value in a palette, from that palette's own rule of theme.css. */
function paletteValue(theme: string, token: string): string | undefined {
  const css = readFileSync(join(SRC, 'styles/theme.css'), 'utf8');
  const rule = new RegExp(`\\[data-theme='${theme}'\\]\\s*\\{([^}]*)\\}`).exec(css)?.[1] ?? '';
  return new RegExp(`${token}:\\s*([^;]+);`).exec(rule)?.[1].trim();
}

/** An opaque hex colour as RGB; anything else (a gradient, a translucent tint) is not a fill to trust. */
function opaqueHex(value: string | undefined): number[] | null {
  const hex = /^#([0-9a-f]{6})$/i.exec(value ?? '')?.[1];
  return hex ? [0, 2, 4].map((i) => parseInt(hex.slice(i, i + 2), 16)) : null;
}

describe('white text on fixed fills', () => {
  const colours = tailwindColours();

  it('converts the colours Tailwind defines', () => {
    expect(colours.size).toBeGreaterThan(200);
    expect(againstWhite(colours.get('emerald-500')!)).toBeLessThan(3);
    expect(againstWhite(colours.get('slate-900')!)).toBeGreaterThan(15);
  });

  it('holds 4.5:1 wherever a component puts white text on a fill', () => {
    const found = whiteOnFills();
    expect(found.length).toBeGreaterThan(5);
    const failing = found
      .filter(({ fill }) => colours.has(fill) && againstWhite(colours.get(fill)!) < 4.5)
      .map(({ where, fill }) => `${where} bg-${fill}: ${againstWhite(colours.get(fill)!).toFixed(2)}`);
    expect(failing).toEqual([]);
  });
});

describe('white text on palette fills', () => {
  const palette = paletteNames();
  const names = [...palette.keys()].sort((a, b) => b.length - a.length).join('|');
  const found = whiteOnFills(new RegExp(`^!?bg-(${names})!?$`));

  it('finds the palette fills under white text', () => {
    expect(palette.get('accent-fill')).toBe('--t-button-from');
    expect(found.map(({ fill }) => fill)).toContain('accent-fill');
  });

  it.each(THEMES)('holds 4.5:1 in the %s palette', (theme) => {
    const failing = found
      .map(({ where, fill }) => ({ where, fill, rgb: opaqueHex(paletteValue(theme, palette.get(fill)!)) }))
      .filter(({ rgb }) => rgb === null || againstWhite(rgb) < 4.5)
      .map(({ where, fill, rgb }) => `${where} bg-${fill}: ${rgb ? againstWhite(rgb).toFixed(2) : 'not one opaque colour'}`);
    expect(failing).toEqual([]);
  });
});
