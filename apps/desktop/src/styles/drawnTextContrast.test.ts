// @vitest-environment node
// Every coloured text a component draws must read at 4.5:1 in every palette, not only the theme's
// tokens: a fixed utility colour (`text-rose-600`, `text-emerald-500`) sits on the palette's surfaces,
// which change with the theme, and on the tinted chips it is often drawn on (`bg-rose-500/15`). The
// components are scanned for class lists that colour text; each colour is measured, as the palette
// in force resolves it (`twilight:` variants in the dark one), against the fill of its own class list,
// laid over each surface when it is translucent, or against every surface of the palette when the
// list has no fill of its own. Icons (`className` on an icon component) need only 3:1 and are left out.

import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';

const SRC = new URL('..', import.meta.url).pathname;
const TAILWIND_THEME = join(SRC, '../node_modules/tailwindcss/theme.css');
const THEMES = ['cloud', 'sky', 'lavender', 'sand', 'twilight'] as const;
const DARK_THEME = 'twilight';
const AA_TEXT = 4.5;
const SURFACES = ['--t-bg', '--t-sidebar', '--t-surface', '--t-surface-2'];

type Rgba = [number, number, number, number];

/** sRGB (0 to 255) of an oklch() colour, as CSS Color 4 converts it. */
function oklchToRgb(l: number, c: number, hueDegrees: number): Rgba {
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

function parseHex(text: string): Rgba | null {
  let hex = /^#([0-9a-f]{3,8})$/i.exec(text.trim())?.[1];
  if (!hex || ![3, 4, 6, 8].includes(hex.length)) return null;
  if (hex.length <= 4) hex = [...hex].map((c) => c + c).join('');
  const channel = (i: number) => parseInt(hex.slice(i, i + 2), 16);
  return [channel(0), channel(2), channel(4), hex.length === 8 ? channel(6) / 255 : 1];
}

function over(top: Rgba, below: Rgba): Rgba {
  const a = top[3];
  return [0, 1, 2].map((i) => top[i] * a + below[i] * (1 - a)).concat(1) as Rgba;
}

function luminance([r, g, b]: Rgba): number {
  const linear = (v: number) => {
    const s = v / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

function contrast(a: Rgba, b: Rgba): number {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

function tailwindColours(): Map<string, Rgba> {
  const colours = new Map<string, Rgba>();
  for (const match of readFileSync(TAILWIND_THEME, 'utf8').matchAll(/--color-([a-z]+-\d+):\s*oklch\(([\d.]+)%\s+([\d.]+)\s+([\d.]+)\)/g)) {
    colours.set(match[1], oklchToRgb(Number(match[2]) / 100, Number(match[3]), Number(match[4])));
  }
  colours.set('white', [255, 255, 255, 1]);
  colours.set('black', [0, 0, 0, 1]);
  return colours;
}

/** The palette colours the components name as classes (`ink-soft` → `--t-text-soft`), from tokens.css. */
function paletteNames(): Map<string, string> {
  const tokens = readFileSync(join(SRC, 'styles/tokens.css'), 'utf8');
  return new Map([...tokens.matchAll(/--color-([\w-]+):\s*var\((--t-[\w-]+)\)/g)].map((m) => [m[1], m[2]]));
}

/** The tokens of one palette: the base palette's (which the root holds too), then the palette's own rule of theme.css. */
function paletteTokens(theme: string): Map<string, string> {
  const css = readFileSync(join(SRC, 'styles/theme.css'), 'utf8').replace(/\/\*[\s\S]*?\*\//g, '');
  const tokensOf = (name: string) => {
    const rule = new RegExp(`\\[data-theme='${name}'\\]\\s*\\{([^}]*)\\}`).exec(css)?.[1] ?? '';
    return [...rule.matchAll(/(--t-[\w-]+)\s*:\s*([^;]+);/g)].map((m) => [m[1], m[2].trim()] as [string, string]);
  };
  return new Map([...tokensOf('cloud'), ...tokensOf(theme)]);
}

function sourceFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return sourceFiles(path);
    return /\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

interface ClassList {
  where: string;
  classes: string[];
}

/** Every quoted class list of the components, except those handed to icon components as `className`. */
function classLists(): ClassList[] {
  const found: ClassList[] = [];
  for (const file of sourceFiles(SRC)) {
    readFileSync(file, 'utf8')
      .split('\n')
      .forEach((line, index) => {
        for (const quoted of line.matchAll(/(className=)?(["'`])([^"'`]*)\2/g)) {
          if (quoted[1]) continue;
          found.push({ where: `${file.slice(SRC.length)}:${index + 1}`, classes: quoted[3].split(/\s+/).filter(Boolean) });
        }
      });
  }
  return found;
}

/**
 * Texts drawn on a fill of their parent's, in every palette, that their own class list does not
 * name: measured against that fill (a Tailwind colour, a hex colour or a palette token's gradient).
 */
const DRAWN_ON: { file: string; text?: string; on: string[]; least?: number; why: string }[] = [
  { file: 'features/conversation/richText/CodeBlock.tsx', on: ['slate-900', 'slate-950'], why: 'a code block is dark in every palette' },
  { file: 'features/conversation/richText/LinkEmbed.tsx', on: ['slate-900'], why: 'the strip under a video preview is dark' },
  { file: 'features/market/VaultCard.tsx', on: ['#2e1065', '#1e1b4b', '#4a044e'], why: 'the vault card keeps its own night gradient' },
  { file: 'features/calls/CallOverlays.tsx', on: ['slate-900'], why: 'the call cards are dark in every palette' },
  { file: 'features/quests/AimArenaPanel.tsx', text: 'slate-200', on: ['#0f172a', '#020617'], why: 'the arena is a night field' },
  // A receipt is a mark, not words: it needs the 3:1 of other graphics.
  { file: 'features/conversation/MessageRow.tsx', text: 'sky-300', on: ['bubble-mine'], least: 3, why: 'read receipts in the own bubble' },
];

/**
 * The colour class of a kind (`text` or `bg`) in force in a palette, among those `isColour` knows
 * (sizes and alignments share the prefix): the `twilight:` one wins in the dark palette.
 */
function inForce(classes: string[], kind: 'text' | 'bg', theme: string, isColour: (name: string) => boolean): string | null {
  const plain = new RegExp(`^!?${kind}-(\\[#[0-9a-f]{3,8}\\]|[a-z]+(?:-[a-z0-9]+)*(?:/\\d+)?)!?$`, 'i');
  const pick = (list: string[]) => list.map((c) => plain.exec(c)?.[1]).find((name) => name !== undefined && isColour(name)) ?? null;
  const variant = theme === DARK_THEME ? pick(classes.filter((c) => c.startsWith('twilight:')).map((c) => c.slice('twilight:'.length))) : null;
  return variant ?? pick(classes.filter((c) => !c.includes(':')));
}

describe('text colours the components draw', () => {
  const fixed = tailwindColours();
  const names = paletteNames();
  const lists = classLists();

  /** The colours of a parent's fill in a palette: a token's gradient gives each of its stops. */
  const fillsOf = (fills: string[], tokens: Map<string, string>): Rgba[] =>
    fills.flatMap((name) => {
      if (name.startsWith('#')) return [parseHex(name)!];
      if (fixed.has(name)) return [fixed.get(name)!];
      const value = tokens.get(names.has(name) ? names.get(name)! : `--t-${name}`) ?? '';
      return (value.match(/#[0-9a-f]{3,8}\b/gi) ?? []).map((stop) => parseHex(stop)!);
    });

  /** A class's colour in a palette: a Tailwind colour (with its `/alpha`), or a palette token; null for anything else. */
  const resolve = (name: string, tokens: Map<string, string>): Rgba | null => {
    const [base, alpha] = name.split('/');
    if (base.startsWith('[#')) return parseHex(base.slice(1, -1));
    const colour = fixed.get(base) ?? (names.has(base) ? parseHex(tokens.get(names.get(base)!) ?? '') : null);
    if (!colour) return null;
    return alpha === undefined ? colour : [colour[0], colour[1], colour[2], colour[3] * (Number(alpha) / 100)];
  };

  const isColour = (name: string) => name.startsWith('[#') || fixed.has(name.split('/')[0]) || names.has(name.split('/')[0]);
  // A gradient or an image is a fill the scan cannot read.
  const unreadableFill = (classes: string[]) => classes.some((c) => /^!?bg-(\[(?!#)|linear|gradient|radial|conic)/.test(c) || /^t-(btn|accent-gradient|update-gradient|bubble)/.test(c));

  it('finds coloured texts, fixed and from the palette', () => {
    const texts = new Set(lists.map((l) => inForce(l.classes, 'text', 'cloud', isColour)).filter((n) => n !== null));
    expect(texts).toContain('ink-soft');
    expect(texts).toContain('live');
  });

  it.each(THEMES)('every coloured text reads at 4.5:1 on what it is drawn on in the %s palette', (theme) => {
    const tokens = paletteTokens(theme);
    const surfaces = SURFACES.map((name) => ({ name, colour: parseHex(tokens.get(name)!)! }));
    const failing = new Set<string>();
    for (const { where, classes } of lists) {
      const textName = inForce(classes, 'text', theme, isColour);
      // White text on fills has a test of its own; sizes and alignments share the prefix.
      if (!textName || textName === 'white') continue;
      const text = resolve(textName, tokens);
      if (!text) continue;
      // A fill the scan cannot read (a gradient, an image) is judged where it is drawn, by the journeys.
      if (unreadableFill(classes)) continue;
      const fillName = inForce(classes, 'bg', theme, isColour);
      const fill = fillName ? resolve(fillName, tokens) : null;
      const parent = fill && fill[3] === 1 ? undefined : DRAWN_ON.find((d) => where.startsWith(`${d.file}:`) && (d.text === undefined || d.text === textName));
      const below = parent ? fillsOf(parent.on, tokens).map((colour, i) => ({ name: `${parent.on.join(', ')} (${i + 1})`, colour })) : surfaces;
      const grounds = fill && fill[3] === 1 ? [{ name: `bg-${fillName}`, colour: fill }] : below.map((s) => ({ name: fill ? `bg-${fillName} over ${s.name}` : s.name, colour: fill ? over(fill, s.colour) : s.colour }));
      for (const ground of grounds) {
        const ratio = contrast(over(text, ground.colour), ground.colour);
        if (ratio < (parent?.least ?? AA_TEXT)) failing.add(`${where} text-${textName} on ${ground.name}: ${ratio.toFixed(2)}`);
      }
    }
    expect([...failing]).toEqual([]);
  });
});
