// The built stylesheet and font files, as the desktop host's asset table takes them: which faces
// exist, how their files are named, what they cover, and the order of the stylesheet.

import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { ensureDist } from './harness';

const FAMILIES = {
  Inter: { slug: 'inter', weights: [400, 500, 600, 700] },
  'Plus Jakarta Sans': { slug: 'plus-jakarta-sans', weights: [600, 700, 800] },
  'JetBrains Mono': { slug: 'jetbrains-mono', weights: [400, 500, 600] },
} as const;

type Family = keyof typeof FAMILIES;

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

/** Whether a CSS unicode-range covers the code point. */
function covers(range: string, point: number): boolean {
  return range.split(',').some((part) => {
    const [first, last] = part.trim().replace(/^U\+/i, '').split('-').map((hex) => parseInt(hex, 16));
    return point >= first! && point <= (last ?? first!);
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

describe('built fonts', () => {
  it('has one upright swap face per family and weight, WOFF2 before WOFF, each a file named by family and weight', () => {
    const expected = Object.entries(FAMILIES).flatMap(([family, { weights }]) => weights.map((weight) => `${family}/${weight}`));
    expect(faces.map((face) => `${face.family}/${face.weight}`).sort()).toEqual(expected.sort());
    for (const face of faces) {
      expect(face).toMatchObject({ style: 'normal', display: 'swap' });
      expect(face.sources.map((s) => s.format)).toEqual(['woff2', 'woff']);
      for (const { url, format } of face.sources) {
        expect(fileOf(url)).toMatch(new RegExp(`^${FAMILIES[face.family].slug}-latin-ext-${face.weight}-normal-[A-Za-z0-9_-]{8}\\.${format}$`));
        expect(assets).toContain(fileOf(url));
      }
    }
  });

  // Split across faces, a Turkish text falls apart into a font run per letter, and a long
  // message took the engine seconds to lay out.
  it('draws a Turkish text with one face per weight: each face covers basic Latin and every Turkish letter', () => {
    const turkish = 'abcçdefgğhıijklmnoöprsştuüvyzABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ';
    const basicLatin = Array.from({ length: 0x7f - 0x20 }, (_, i) => String.fromCharCode(0x20 + i)).join('');
    for (const face of faces) {
      for (const char of turkish + basicLatin + '₺…“”') expect(covers(face.unicodeRange, char.codePointAt(0)!), `${face.family} ${face.weight} ${char}`).toBe(true);
      for (const emoji of ['🚀', '😀', '\uFE0F']) expect(covers(face.unicodeRange, emoji.codePointAt(0)!)).toBe(false);
    }
  });

  it('ships one WOFF2 and one WOFF file per face and no font the stylesheet does not use', () => {
    const fontFiles = assets.filter((name) => /\.woff2?$/.test(name));
    expect(fontFiles.filter((name) => name.endsWith('.woff2'))).toHaveLength(faces.length);
    expect(fontFiles.filter((name) => name.endsWith('.woff'))).toHaveLength(faces.length);
    const referenced = new Set(faces.flatMap((face) => face.sources.map((s) => fileOf(s.url))));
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
