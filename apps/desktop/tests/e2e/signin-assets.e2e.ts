// The built stylesheet and font files, as the desktop host's asset table takes them: which faces
// exist, how their files are named, which ones travel inline, and the order of the stylesheet.

import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { ensureDist } from './harness';

const FAMILIES = {
  Inter: { slug: 'inter', weights: [400, 500, 600, 700], subsets: ['cyrillic-ext', 'cyrillic', 'greek-ext', 'greek', 'vietnamese', 'latin-ext', 'latin'] },
  'Plus Jakarta Sans': { slug: 'plus-jakarta-sans', weights: [600, 700, 800], subsets: ['cyrillic-ext', 'vietnamese', 'latin-ext', 'latin'] },
  'JetBrains Mono': { slug: 'jetbrains-mono', weights: [400, 500, 600], subsets: ['cyrillic-ext', 'cyrillic', 'greek', 'vietnamese', 'latin-ext', 'latin'] },
} as const;

type Family = keyof typeof FAMILIES;
type Format = 'woff2' | 'woff';

/** The smallest faces, which the stylesheet carries as data URLs instead of files. */
function isInline(family: Family, subset: string, format: Format): boolean {
  if (family === 'Inter') return false;
  return subset === 'cyrillic-ext' || (family === 'JetBrains Mono' && subset === 'vietnamese' && format === 'woff2');
}

interface Face {
  family: Family;
  weight: number;
  style: string;
  display: string;
  unicodeRange: string;
  sources: { url: string; format: string }[];
}

function parseFaces(css: string): Face[] {
  return [...css.matchAll(/@font-face\{([^}]*)\}/g)].map(([, body]) => {
    const property = (name: string) => new RegExp(`(?:^|;)${name}:([^;]*)`).exec(body)?.[1] ?? '';
    // Read from the whole body: a data URL carries a ";" that would cut the property short.
    const sources = [...body.matchAll(/url\(([^)]*)\)\s*format\("([^"]+)"\)/g)].map(([, url, format]) => ({ url, format }));
    return {
      family: property('font-family').replace(/["']/g, '') as Family,
      weight: Number(property('font-weight')),
      style: property('font-style'),
      display: property('font-display'),
      unicodeRange: property('unicode-range'),
      sources,
    };
  });
}

let assets: string[];
let css: string;
let faces: Face[];

beforeAll(() => {
  const dir = join(ensureDist(), 'assets');
  assets = readdirSync(dir);
  css = readFileSync(join(dir, assets.find((name) => /^index-.*\.css$/.test(name))!), 'utf8');
  faces = parseFaces(css);
});

const fileOf = (url: string) => (url.startsWith('/assets/') ? url.slice('/assets/'.length) : null);
const subsetOf = (face: Face) => {
  const file = face.sources.map((s) => fileOf(s.url)).find(Boolean);
  if (file) return /^[a-z-]+?-((?:cyrillic|greek|latin)(?:-ext)?|vietnamese)-\d{3}-normal-/.exec(file)?.[1] ?? '?';
  // A face with no file at all is inline in both formats: it must cover the cyrillic-ext range.
  const cyrillicExt = faces.find((f) => f.family === 'Inter' && f.sources[0].url.includes('-cyrillic-ext-'))!.unicodeRange;
  return face.unicodeRange === cyrillicExt ? 'cyrillic-ext' : '?';
};

describe('built fonts', () => {
  it('has one upright swap face per family, subset and weight, WOFF2 before WOFF', () => {
    const seen = faces.map((face) => `${face.family}/${subsetOf(face)}/${face.weight}`).sort();
    const expected = Object.entries(FAMILIES)
      .flatMap(([family, { weights, subsets }]) => subsets.flatMap((subset) => weights.map((weight) => `${family}/${subset}/${weight}`)))
      .sort();
    expect(seen).toEqual(expected);
    for (const face of faces) {
      expect(face).toMatchObject({ style: 'normal', display: 'swap' });
      expect(face.unicodeRange).toMatch(/^U\+/);
      expect(face.sources.map((s) => s.format)).toEqual(['woff2', 'woff']);
    }
  });

  it('names every font file by family, subset and weight with a content hash, and inlines only the listed faces', () => {
    for (const face of faces) {
      const { slug } = FAMILIES[face.family];
      const subset = subsetOf(face);
      for (const [index, format] of (['woff2', 'woff'] as const).entries()) {
        const { url } = face.sources[index];
        if (isInline(face.family, subset, format)) {
          expect(url).toMatch(new RegExp(`^"?data:font/${format};base64,`));
          const bytes = Buffer.from(url.replace(/^"?data:[^,]*,/, '').replace(/"$/, ''), 'base64');
          expect(bytes.subarray(0, 4).toString('latin1')).toBe(format === 'woff2' ? 'wOF2' : 'wOFF');
        } else {
          const file = fileOf(url);
          expect(file).toMatch(new RegExp(`^${slug}-${subset}-${face.weight}-normal-[A-Za-z0-9_-]{8}\\.${format}$`));
          expect(assets).toContain(file);
        }
      }
    }
  });

  it('ships 49 WOFF2 and 52 WOFF files and no font the stylesheet does not use', () => {
    const fontFiles = assets.filter((name) => /\.woff2?$/.test(name));
    expect(fontFiles.filter((name) => name.endsWith('.woff2'))).toHaveLength(49);
    expect(fontFiles.filter((name) => name.endsWith('.woff'))).toHaveLength(52);
    const referenced = new Set(faces.flatMap((face) => face.sources.map((s) => fileOf(s.url)).filter(Boolean)));
    expect(new Set(fontFiles)).toEqual(referenced);
  });
});

describe('built stylesheet', () => {
  it('puts the font faces first, then the utilities in their layers, then the unlayered palettes and rules', () => {
    const firstFace = css.indexOf('@font-face');
    const utilities = css.indexOf('@layer utilities');
    const ownRules = css.search(/\[data-theme=["']?sky["']?\]/);
    expect(firstFace).toBeGreaterThanOrEqual(0);
    expect(firstFace).toBeLessThan(utilities);
    expect(utilities).toBeLessThan(ownRules);
    // The palettes must not sit inside any layer, or a utility could beat them.
    const before = css.slice(0, ownRules);
    const opened = (before.match(/\{/g) ?? []).length;
    const closed = (before.match(/\}/g) ?? []).length;
    expect(opened).toBe(closed);
  });
});
