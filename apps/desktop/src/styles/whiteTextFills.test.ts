// @vitest-environment node
// White text on a fixed Tailwind fill (a toast, a badge, a coloured button) must hold 4.5:1 as well;
// emerald and amber in their middle tones read at 2 to 3.8:1. The components are scanned for class
// lists that put white text on such a fill, and each fill is measured in the colours Tailwind defines.
// A fill from the palette (`bg-accent`, `bg-accent-fill`) changes with the theme, so it is measured
// in each of the five palettes: the dark one's accent is light, and white on it cannot be read.

import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';

const SRC = new URL('..', import.meta.url).pathname;
const TAILWIND_THEME = join(SRC, '../node_modules/tailwindcss/theme.css');
const THEMES = ['cloud', 'sky', 'lavender', 'sand', 'twilight'] as const;

type Rgb = [number, number, number];

/** sRGB (0 to 255) of an oklch() colour, as CSS Color 4 converts it. */
function oklchToRgb(l: number, c: number, hueDegrees: number): Rgb {
  const h = (hueDegrees * Math.PI) / 180;
  const a = c * Math.cos(h);
  const b = c * Math.sin(h);
  const l_ = (l + 0.3963377774 * a + 0.2158037573 * b) ** 3;
  const m_ = (l - 0.1055613458 * a - 0.0638541728 * b) ** 3;
  const s_ = (l - 0.0894841775 * a - 1.291485548 * b) ** 3;
  const linear = [
    4.0767416621 * l_ - 3.3077115913 * m_ + 0.2309699292 * s_,
    -1.2684380046 * l_ + 2.6097574011 * m_ - 0.3413193965 * s_,
    -0.0041960863 * l_ - 0.7034186147 * m_ + 1.707614701 * s_,
  ];
  return linear.map((v) => {
    const clipped = Math.min(1, Math.max(0, v));
    const encoded = clipped <= 0.0031308 ? 12.92 * clipped : 1.055 * clipped ** (1 / 2.4) - 0.055;
    return encoded * 255;
  }) as Rgb;
}

function luminance(rgb: Rgb): number {
  const [r, g, b] = rgb.map((v) => {
    const s = v / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

const againstWhite = (rgb: Rgb) => 1.05 / (luminance(rgb) + 0.05);

function tailwindColours(): Map<string, Rgb> {
  const colours = new Map<string, Rgb>();
  for (const match of readFileSync(TAILWIND_THEME, 'utf8').matchAll(/--color-([a-z]+-\d+):\s*oklch\(([\d.]+)%\s+([\d.]+)\s+([\d.]+)\)/g)) {
    colours.set(match[1], oklchToRgb(Number(match[2]) / 100, Number(match[3]), Number(match[4])));
  }
  return colours;
}

function sourceFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return sourceFiles(path);
    return entry.name.endsWith('.tsx') && !entry.name.endsWith('.test.tsx') ? [path] : [];
  });
}

/** Each class list (a quoted text) that sets white text and a fill, with the fill's name. */
function whiteOnFills(pattern = /^!?bg-([a-z]+-\d+)!?$/): { where: string; fill: string }[] {
  const found: { where: string; fill: string }[] = [];
  for (const file of sourceFiles(SRC)) {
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

/** The palette colours the components name as classes (`accent` → `--t-accent`), from tokens.css. */
function paletteColours(): Map<string, string> {
  const tokens = readFileSync(join(SRC, 'styles/tokens.css'), 'utf8');
  return new Map([...tokens.matchAll(/--color-([\w-]+):\s*var\((--t-[\w-]+)\)/g)].map((m) => [m[1], m[2]]));
}

/** A token's value in a palette, from that palette's own rule of theme.css. */
function paletteValue(theme: string, token: string): string | undefined {
  const css = readFileSync(join(SRC, 'styles/theme.css'), 'utf8');
  const rule = new RegExp(`\\[data-theme='${theme}'\\]\\s*\\{([^}]*)\\}`).exec(css)?.[1] ?? '';
  return new RegExp(`${token}:\\s*([^;]+);`).exec(rule)?.[1].trim();
}

/** An opaque hex colour as RGB; anything else (a gradient, a translucent tint) is not a fill to trust. */
function opaqueHex(value: string | undefined): Rgb | null {
  const hex = /^#([0-9a-f]{6})$/i.exec(value ?? '')?.[1];
  return hex ? ([0, 2, 4].map((i) => parseInt(hex.slice(i, i + 2), 16)) as Rgb) : null;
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
  const palette = paletteColours();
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
