// @vitest-environment node
// Every text the palettes colour must stay readable: WCAG AA asks 4.5:1 for body text against what
// it is drawn on (3:1 only for large text, which these tokens are not reserved for). The pairs are
// read from the theme stylesheet itself, in every palette and every colour-blind mode, so a token
// changed there is checked the moment it changes.

import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';

const AA_TEXT = 4.5;

const css = readFileSync(new URL('./theme.css', import.meta.url), 'utf8').replace(/\/\*[\s\S]*?\*\//g, '');

type Tokens = Map<string, string>;

/** The custom properties each rule of the stylesheet declares, by its selector. */
function rules(): { selector: string; tokens: Tokens }[] {
  const found: { selector: string; tokens: Tokens }[] = [];
  for (const match of css.matchAll(/([^{}]+)\{([^{}]*)\}/g)) {
    const tokens: Tokens = new Map();
    for (const declaration of match[2].matchAll(/(--t-[\w-]+)\s*:\s*([^;]+);/g)) tokens.set(declaration[1], declaration[2].trim());
    if (tokens.size > 0) found.push({ selector: match[1].trim(), tokens });
  }
  return found;
}

const THEMES = ['cloud', 'sky', 'lavender', 'sand', 'twilight'] as const;
const COLORBLIND_MODES = ['none', 'protanopia', 'high-contrast'] as const;

/** The tokens in force for a palette and a colour-blind mode, as the cascade gives them. */
function paletteTokens(theme: string, colorblind: string): Tokens {
  const tokens: Tokens = new Map();
  const applies = (selector: string) =>
    selector.split(',').some((part) => {
      const wanted = [...part.matchAll(/\[data-(theme|colorblind)='([\w-]+)'\]/g)];
      if (part.trim() === ':root') return true;
      return wanted.length > 0 && wanted.every(([, kind, value]) => (kind === 'theme' ? value === theme : value === colorblind));
    });
  for (const rule of rules()) if (applies(rule.selector)) for (const [name, value] of rule.tokens) tokens.set(name, value);
  return tokens;
}

type Rgba = [number, number, number, number];

function parseHex(text: string): Rgba {
  let hex = text.trim().replace(/^#/, '');
  if (!/^[0-9a-f]+$/i.test(hex) || ![3, 4, 6, 8].includes(hex.length)) throw new Error(`not a hex colour: ${text}`);
  if (hex.length <= 4) hex = [...hex].map((c) => c + c).join('');
  const channel = (i: number) => parseInt(hex.slice(i, i + 2), 16);
  return [channel(0), channel(2), channel(4), hex.length === 8 ? channel(6) / 255 : 1];
}

/** The colours a gradient passes through, or the one colour of a plain value. */
function stops(value: string): Rgba[] {
  return (value.match(/#[0-9a-f]{3,8}\b/gi) ?? [value]).map(parseHex);
}

/** A translucent colour laid over an opaque one. */
function over(top: Rgba, below: Rgba): Rgba {
  const a = top[3];
  return [0, 1, 2].map((i) => top[i] * a + below[i] * (1 - a)).concat(1) as Rgba;
}

function withAlpha([r, g, b, a]: Rgba, alpha: number): Rgba {
  return [r, g, b, a * alpha];
}

function luminance([r, g, b]: Rgba): number {
  const linear = (v: number) => {
    const s = v / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

export function contrast(a: Rgba, b: Rgba): number {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

const WHITE: Rgba = [255, 255, 255, 1];

interface Pair {
  text: string;
  on: string;
  ratio: number;
}

/** Every text token against every background it is drawn on in this palette. */
function pairs(tokens: Tokens): Pair[] {
  const token = (name: string) => {
    const value = tokens.get(name);
    if (value === undefined) throw new Error(`${name} is missing`);
    return value;
  };
  const colour = (name: string) => parseHex(token(name));
  const plain = ['--t-bg', '--t-rail', '--t-sidebar', '--t-surface', '--t-surface-2', '--t-input'];
  const backgrounds = new Map<string, Rgba>(plain.map((name) => [name, colour(name)]));
  // Hovered and selected rows, chips and badges lay a tint over the surface below them.
  for (const tint of ['--t-hover', '--t-accent-soft']) {
    for (const below of ['--t-sidebar', '--t-surface', '--t-surface-2']) backgrounds.set(`${tint} over ${below}`, over(colour(tint), colour(below)));
  }
  // The voice dock lays the rail's colour, at 70 %, over the sidebar.
  const dock = over(withAlpha(colour('--t-rail'), 0.7), colour('--t-sidebar'));
  backgrounds.set('--t-rail at 70 % over --t-sidebar', dock);
  const liveBackgrounds = new Map<string, Rgba>([
    ...['--t-bg', '--t-sidebar', '--t-surface', '--t-surface-2'].map((name) => [name, colour(name)] as [string, Rgba]),
    ...['--t-sidebar', '--t-surface', '--t-surface-2'].map((below) => [`--t-emerald-soft over ${below}`, over(colour('--t-emerald-soft'), colour(below))] as [string, Rgba]),
    ['the voice dock', dock],
    ['--t-emerald-soft over the voice dock', over(colour('--t-emerald-soft'), dock)],
  ]);

  const found: Pair[] = [];
  for (const text of ['--t-text', '--t-text-muted', '--t-text-soft', '--t-accent-text', '--t-danger-text', '--t-warn-text', '--t-info-text']) {
    for (const [on, background] of backgrounds) found.push({ text, on, ratio: contrast(colour(text), background) });
  }
  // An open dock switch writes its small label in the accent's words on the accent's tint over the dock.
  found.push({ text: '--t-accent-text', on: '--t-accent-soft over the voice dock', ratio: contrast(colour('--t-accent-text'), over(colour('--t-accent-soft'), dock)) });
  // The palette's accent itself draws icons beside words, borders and fills;
  // accent-coloured words use --t-accent-text above.
  for (const [on, background] of liveBackgrounds) found.push({ text: '--t-emerald', on, ratio: contrast(colour('--t-emerald'), background) });
  // White texts on filled buttons and on the own message bubble: every colour of their gradients.
  for (const fill of ['--t-button-from', '--t-button-to']) found.push({ text: 'white', on: fill, ratio: contrast(WHITE, colour(fill)) });
  stops(token('--t-bubble-mine')).forEach((stop, i) =>
    found.push({ text: '--t-bubble-mine-text', on: `--t-bubble-mine stop ${i + 1}`, ratio: contrast(parseHex(token('--t-bubble-mine-text')), stop) }),
  );
  found.push({ text: '--t-text', on: '--t-bubble-other', ratio: contrast(colour('--t-text'), colour('--t-bubble-other')) });
  return found;
}

describe('theme contrast', () => {
  it('reads all five palettes from the stylesheet', () => {
    for (const theme of THEMES) expect(rules().some((rule) => rule.selector.includes(`'${theme}'`))).toBe(true);
  });

  it('computes the ratios WCAG defines', () => {
    expect(contrast(WHITE, parseHex('#000'))).toBeCloseTo(21, 5);
    expect(contrast(WHITE, parseHex('#777'))).toBeCloseTo(4.48, 2);
    expect(contrast(parseHex('#059669'), WHITE)).toBeCloseTo(3.77, 2);
  });

  it.each(THEMES.flatMap((theme) => COLORBLIND_MODES.map((mode) => [theme, mode] as const)))(
    '%s palette, colour-blind mode %s: every text reaches 4.5:1',
    (theme, mode) => {
      const failing = pairs(paletteTokens(theme, mode))
        .filter((pair) => pair.ratio < AA_TEXT)
        .map((pair) => `${pair.text} on ${pair.on}: ${pair.ratio.toFixed(2)}`);
      expect(failing).toEqual([]);
    },
  );
});
