// Colour arithmetic and source scans for the tests that measure the contrast of what the components
// draw: Tailwind's colours as the browser converts them, the palette's names, WCAG luminance.

import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';

/** The interface's source folder. */
export const SRC = new URL('..', import.meta.url).pathname;
const TAILWIND_THEME = join(SRC, '../node_modules/tailwindcss/theme.css');

export type Rgba = [number, number, number, number];

/** sRGB (0 to 255) of an oklch() colour, as CSS Color 4 converts it. */
export function oklchToRgb(l: number, c: number, hueDegrees: number): Rgba {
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
  const rgb = linear.map((v) => {
    const clipped = Math.min(1, Math.max(0, v));
    return (clipped <= 0.0031308 ? 12.92 * clipped : 1.055 * clipped ** (1 / 2.4) - 0.055) * 255;
  });
  return [rgb[0], rgb[1], rgb[2], 1];
}

/** WCAG relative luminance of an sRGB colour (its alpha, if any, is not looked at). */
export function luminance([r, g, b]: readonly number[]): number {
  const linear = (v: number) => {
    const s = v / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

/** The colours Tailwind defines (`emerald-500`), converted from its theme.css. */
export function tailwindColours(): Map<string, Rgba> {
  const colours = new Map<string, Rgba>();
  for (const match of readFileSync(TAILWIND_THEME, 'utf8').matchAll(/--color-([a-z]+-\d+):\s*oklch\(([\d.]+)%\s+([\d.]+)\s+([\d.]+)\)/g)) {
    colours.set(match[1], oklchToRgb(Number(match[2]) / 100, Number(match[3]), Number(match[4])));
  }
  return colours;
}

/** The palette colours the components name as classes (`ink-soft` → `--t-text-soft`), from tokens.css. */
export function paletteNames(): Map<string, string> {
  const tokens = readFileSync(join(SRC, 'styles/tokens.css'), 'utf8');
  return new Map([...tokens.matchAll(/--color-([\w-]+):\s*var\((--t-[\w-]+)\)/g)].map((m) => [m[1], m[2]]));
}

/** The component sources under a folder whose names match, without their tests. */
export function sourceFiles(dir: string, name: RegExp): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return sourceFiles(path, name);
    return name.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}
