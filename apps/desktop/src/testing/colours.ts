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

/** A hex colour (three to eight digits) as RGBA, or null for anything else. */
export function parseHex(text: string): Rgba | null {
  let hex = /^#([0-9a-f]{3,8})$/i.exec(text.trim())?.[1];
  if (!hex || ![3, 4, 6, 8].includes(hex.length)) return null;
  if (hex.length <= 4) hex = [...hex].map((c) => c + c).join('');
  const channel = (i: number) => parseInt(hex.slice(i, i + 2), 16);
  return [channel(0), channel(2), channel(4), hex.length === 8 ? channel(6) / 255 : 1];
}

/** A translucent colour laid over an opaque one. */
export function over(top: Rgba, below: Rgba): Rgba {
  const a = top[3];
  return [0, 1, 2].map((i) => top[i] * a + below[i] * (1 - a)).concat(1) as Rgba;
}

/** The WCAG contrast ratio of two opaque colours. */
export function contrast(a: Rgba, b: Rgba): number {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

/** Tailwind's colours and the two plain ones. */
export function fixedColours(): Map<string, Rgba> {
  const colours = tailwindColours();
  colours.set('white', [255, 255, 255, 1]);
  colours.set('black', [0, 0, 0, 1]);
  return colours;
}

/** theme.css without its comments. */
export function themeCss(): string {
  return readFileSync(join(SRC, 'styles/theme.css'), 'utf8').replace(/\/\*[\s\S]*?\*\//g, '');
}

/**
 * The tokens in force for a palette and a colour-blind mode, as the cascade of theme.css gives them:
 * the root's (the base palette's), the palette's own rule, then the colour-blind rules that match.
 */
export function paletteTokens(theme: string, colorblind = 'none'): Map<string, string> {
  const tokens = new Map<string, string>();
  const applies = (selector: string) =>
    selector.split(',').some((part) => {
      if (part.trim() === ':root') return true;
      const wanted = [...part.matchAll(/\[data-(theme|colorblind)='([\w-]+)'\]/g)];
      return wanted.length > 0 && wanted.every(([, kind, value]) => (kind === 'theme' ? value === theme : value === colorblind));
    });
  for (const rule of themeCss().matchAll(/([^{}]+)\{([^{}]*)\}/g)) {
    if (!applies(rule[1].trim())) continue;
    for (const declaration of rule[2].matchAll(/(--t-[\w-]+)\s*:\s*([^;]+);/g)) tokens.set(declaration[1], declaration[2].trim());
  }
  return tokens;
}

export interface ClassList {
  /** The file (below the source folder) and line. */
  where: string;
  classes: string[];
  /** Handed to an icon component as its `className`. */
  icon: boolean;
}

/** Every quoted class list of the components. */
export function classLists(): ClassList[] {
  const found: ClassList[] = [];
  for (const file of sourceFiles(SRC, /\.tsx?$/)) {
    readFileSync(file, 'utf8')
      .split('\n')
      .forEach((line, index) => {
        for (const quoted of line.matchAll(/(className=)?(["'`])([^"'`]*)\2/g)) {
          found.push({ where: `${file.slice(SRC.length)}:${index + 1}`, classes: quoted[3].split(/\s+/).filter(Boolean), icon: quoted[1] !== undefined });
        }
      });
  }
  return found;
}

/** The palette that names lighter tones for itself with the `twilight:` variant. */
export const DARK_THEME = 'twilight';

/**
 * The colour class of a kind (`text`, `bg`, `border`, `outline`…) in force in a palette, among
 * those `isColour` knows (sizes and alignments share the prefix): the `twilight:` one wins in the
 * dark palette. `state` reads the classes of a state variant (`focus-visible`) instead of the plain ones.
 */
export function inForce(classes: string[], kind: string, theme: string, isColour: (name: string) => boolean, state?: string): string | null {
  const plain = new RegExp(`^!?${kind}-(\\[#[0-9a-f]{3,8}\\]|[a-z]+(?:-[a-z0-9]+)*(?:/\\d+)?)!?$`, 'i');
  const pick = (list: string[]) => list.map((c) => plain.exec(c)?.[1]).find((name) => name !== undefined && isColour(name)) ?? null;
  const under = (prefix: string) => classes.filter((c) => c.startsWith(prefix)).map((c) => c.slice(prefix.length));
  const own = state ? under(`${state}:`) : classes.filter((c) => !c.includes(':'));
  const variant = theme === DARK_THEME ? pick(state ? under(`twilight:${state}:`) : under('twilight:')) : null;
  return variant ?? pick(own);
}

/** Reads class colours in one palette: Tailwind's (with an `/alpha`), arbitrary hex ones and the palette's names. */
export function colourReader(tokens: Map<string, string>) {
  const fixed = fixedColours();
  const names = paletteNames();
  const isColour = (name: string) => name.startsWith('[#') || fixed.has(name.split('/')[0]) || names.has(name.split('/')[0]);
  /** A class's colour: null for anything the reader does not know. */
  const resolve = (name: string): Rgba | null => {
    const [base, alpha] = name.split('/');
    if (base.startsWith('[#')) return parseHex(base.slice(1, -1));
    const colour = fixed.get(base) ?? (names.has(base) ? parseHex(tokens.get(names.get(base)!) ?? '') : null);
    if (!colour) return null;
    return alpha === undefined ? colour : [colour[0], colour[1], colour[2], colour[3] * (Number(alpha) / 100)];
  };
  /** A token's colour, or each stop of its gradient. */
  const stops = (token: string): Rgba[] => (tokens.get(token)?.match(/#[0-9a-f]{3,8}\b/gi) ?? []).map((stop) => parseHex(stop)!);
  return { isColour, resolve, stops, fixed, names };
}
