// The interface's three font families, upright only, one face per weight. Each face holds what the
// interface can show: Latin with Turkish and the other Latin-script languages of Europe,
// punctuation, currency signs, arrows, and every other character of the interface's own texts.
// Emoji stay with the system's colour font.
//
// One face per weight is also what keeps long text cheap to lay out. With basic Latin in one face
// and "ş", "ğ" or "ı" in another (the usual unicode-range split of web fonts), a Turkish line falls
// apart into a font run per word or even per letter, and the engine took seconds for a long
// message; in one face the same text is one run.
//
// The faces are cut at build time from the families' complete fonts into a cache folder; the
// stylesheet imports them through an alias, so the build names and hashes them like any asset
// ("inter-latin-ext-400-normal-<hash>.woff2").

import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readdirSync, readFileSync, renameSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import subsetFont from 'subset-font';
import type { Plugin } from 'vite';

export const INTERFACE_FONTS_IMPORT = 'interface-fonts.css';

export interface FontFamily {
  family: string;
  slug: string;
  /** The family's file names in its source package: `<file>_<weight name>.ttf`. */
  file: string;
  weights: readonly number[];
  /** The weights the splash and the sign-in screen draw, which the page preloads. */
  firstScreen: readonly number[];
}

export const FONT_FAMILIES: readonly FontFamily[] = [
  { family: 'Inter', slug: 'inter', file: 'Inter', weights: [400, 500, 600, 700], firstScreen: [400, 500, 600, 700] },
  { family: 'Plus Jakarta Sans', slug: 'plus-jakarta-sans', file: 'PlusJakartaSans', weights: [600, 700, 800], firstScreen: [700, 800] },
  { family: 'JetBrains Mono', slug: 'jetbrains-mono', file: 'JetBrainsMono', weights: [400, 500, 600], firstScreen: [] },
];

const WEIGHT_NAMES: Record<number, string> = { 400: '400Regular', 500: '500Medium', 600: '600SemiBold', 700: '700Bold', 800: '800ExtraBold' };

// The layout features the engine applies by itself, and tabular figures, which the stylesheet asks
// for. Stylistic sets and character variants are never asked for: their glyphs would only weigh.
export const KEPT_FEATURES = ['ccmp', 'locl', 'mark', 'mkmk', 'kern', 'liga', 'clig', 'calt', 'rlig', 'rclt', 'tnum'];

/** The word in the file names for what a face covers. */
const SUBSET_WORD = 'latin-ext';

/** What every face keeps, whether or not today's texts use it: what users type in Latin scripts. */
export const BASE_RANGES: ReadonlyArray<readonly [number, number]> = [
  [0x0020, 0x007e], // basic Latin
  [0x00a0, 0x017f], // Latin-1 and Latin Extended-A: Turkish, and the rest of Europe's Latin letters
  [0x0218, 0x021b], // Romanian comma-below letters
  [0x02bb, 0x02bc],
  [0x02c6, 0x02c6],
  [0x02da, 0x02da],
  [0x02dc, 0x02dc],
  [0x0300, 0x036f], // combining marks: "İ" lowercased outside Turkish becomes "i" with a combining dot
  [0x2000, 0x206f], // general punctuation
  [0x20a0, 0x20c0], // currency signs, "₺" among them
  [0x2113, 0x2113],
  [0x2122, 0x2122],
  [0x2190, 0x21ff], // arrows
  [0x2212, 0x2212],
  [0x2215, 0x2215],
  [0xfeff, 0xfeff],
  [0xfffd, 0xfffd],
];

// Signs that are text in practice although they count as pictographs.
const TEXT_PICTOGRAPHS = new Set([0x00a9, 0x00ae, 0x2122]);
const PICTOGRAPH = /\p{Extended_Pictographic}/u;
const VARIATION_SELECTOR = /[\uFE00-\uFE0F]/u;

/** Characters the system's colour font draws: a web face covering them would draw them in black. */
export function isEmojiLike(codePoint: number): boolean {
  if (TEXT_PICTOGRAPHS.has(codePoint)) return false;
  const text = String.fromCodePoint(codePoint);
  return PICTOGRAPH.test(text) || VARIATION_SELECTOR.test(text) || codePoint === 0x20e3;
}

/** The code points the faces keep: the base ranges and every other character of the given texts. */
export function interfaceCodePoints(texts: Iterable<string>): number[] {
  const points = new Set<number>();
  for (const [first, last] of BASE_RANGES) {
    for (let point = first; point <= last; point++) points.add(point);
  }
  for (const text of texts) {
    for (const char of text) {
      const point = char.codePointAt(0)!;
      if (point > 0x7e) points.add(point);
    }
  }
  return [...points].filter((point) => !isEmojiLike(point) && !(point >= 0xd800 && point <= 0xdfff)).sort((a, b) => a - b);
}

const hex = (point: number) => point.toString(16).toUpperCase().padStart(4, '0');

/** A sorted list of code points as a CSS unicode-range, neighbours joined into ranges. */
export function unicodeRange(points: readonly number[]): string {
  const parts: string[] = [];
  for (let i = 0; i < points.length; ) {
    let j = i;
    while (j + 1 < points.length && points[j + 1] === points[j]! + 1) j++;
    parts.push(j === i ? `U+${hex(points[i]!)}` : `U+${hex(points[i]!)}-${hex(points[j]!)}`);
    i = j + 1;
  }
  return parts.join(', ');
}

export const faceFileName = (family: FontFamily, weight: number) => `${family.slug}-${SUBSET_WORD}-${weight}-normal`;

/** The stylesheet of every face, WOFF2 first and WOFF second, beside the files it names. */
export function fontFaceCss(families: readonly FontFamily[], range: string): string {
  return families
    .flatMap((family) =>
      family.weights.map((weight) => {
        const file = faceFileName(family, weight);
        return [
          '@font-face {',
          `  font-family: '${family.family}';`,
          '  font-style: normal;',
          '  font-display: swap;',
          `  font-weight: ${weight};`,
          `  src: url('./${file}.woff2') format('woff2'), url('./${file}.woff') format('woff');`,
          `  unicode-range: ${range};`,
          '}',
        ].join('\n');
      }),
    )
    .join('\n\n')
    .concat('\n');
}

/** The texts of the interface's own source files (tests left out), for the characters they show. */
export function interfaceTexts(sourceDir: string): string[] {
  const texts: string[] = [];
  const walk = (dir: string) => {
    for (const name of readdirSync(dir)) {
      const path = join(dir, name);
      if (statSync(path).isDirectory()) walk(path);
      else if (/\.(ts|tsx)$/.test(name) && !/\.(test|bench)\.tsx?$/.test(name)) texts.push(readFileSync(path, 'utf8'));
    }
  };
  walk(sourceDir);
  return texts;
}

function sourceFontPath(root: string, family: FontFamily, weight: number): string {
  const require = createRequire(join(root, 'package.json'));
  const packageDir = dirname(require.resolve(`@expo-google-fonts/${family.slug}/package.json`));
  const weightName = WEIGHT_NAMES[weight];
  if (!weightName) throw new Error(`no ${family.family} font for weight ${weight}`);
  return join(packageDir, weightName, `${family.file}_${weightName}.ttf`);
}

// Cut faces older than this, from earlier character sets, are removed. A day leaves alone any
// build that runs at the same time and still reads them.
const STALE_CACHE_MS = 24 * 60 * 60 * 1000;

async function cutFaces(root: string, points: number[], cacheRoot: string): Promise<string> {
  const text = String.fromCodePoint(...points);
  const sources = FONT_FAMILIES.flatMap((family) => family.weights.map((weight) => ({ family, weight, bytes: readFileSync(sourceFontPath(root, family, weight)) })));
  const key = createHash('sha256');
  key.update(text);
  key.update(KEPT_FEATURES.join());
  for (const source of sources) key.update(source.bytes);
  const folder = join(cacheRoot, key.digest('hex').slice(0, 16));
  const stylesheet = join(folder, INTERFACE_FONTS_IMPORT);
  if (existsSync(stylesheet)) return stylesheet;

  // Written into a folder of this build's own and renamed into place whole, so a build running at
  // the same time never reads half a set.
  const partial = `${folder}.${process.pid}.part`;
  rmSync(partial, { recursive: true, force: true });
  mkdirSync(partial, { recursive: true });
  await Promise.all(
    sources.flatMap(({ family, weight, bytes }) =>
      (['woff2', 'woff'] as const).map(async (format) => {
        // The subsetter takes a feature list that its published types do not name yet.
        const options = { targetFormat: format, keepFeatures: KEPT_FEATURES };
        writeFileSync(join(partial, `${faceFileName(family, weight)}.${format}`), await subsetFont(bytes, text, options));
      }),
    ),
  );
  writeFileSync(join(partial, INTERFACE_FONTS_IMPORT), fontFaceCss(FONT_FAMILIES, unicodeRange(points)));
  try {
    renameSync(partial, folder);
  } catch {
    // Another build put the same set in place first.
    rmSync(partial, { recursive: true, force: true });
  }
  for (const name of readdirSync(cacheRoot)) {
    const path = join(cacheRoot, name);
    if (path !== folder && Date.now() - statSync(path).mtimeMs > STALE_CACHE_MS) rmSync(path, { recursive: true, force: true });
  }
  return stylesheet;
}

/**
 * Preload links for the first screen's faces among the built files: fetched beside the scripts,
 * they are there when the sign-in screen is first laid out, which is then drawn once, not once
 * in a fallback font and again when each face arrives.
 */
export function firstScreenPreloads(files: Iterable<string>, families: readonly FontFamily[] = FONT_FAMILIES): string[] {
  const wanted = families.flatMap((family) => family.firstScreen.map((weight) => `${faceFileName(family, weight)}-`));
  return [...files]
    .filter((file) => file.endsWith('.woff2') && wanted.some((prefix) => file.startsWith(`assets/${prefix}`)))
    .sort()
    .map((file) => `<link rel="preload" as="font" type="font/woff2" crossorigin href="/${file}">`);
}

/** Cuts the faces before the build starts and lets the stylesheet import them by one name. */
export function interfaceFonts(): Plugin {
  return {
    name: 'tomiza-interface-fonts',
    async config(config) {
      const root = config.root ?? process.cwd();
      const points = interfaceCodePoints(interfaceTexts(join(root, 'src')));
      const stylesheet = await cutFaces(root, points, join(root, 'node_modules', '.cache', 'interface-fonts'));
      return { resolve: { alias: { [INTERFACE_FONTS_IMPORT]: stylesheet } } };
    },
    transformIndexHtml: {
      order: 'post',
      handler(html, context) {
        if (!context.bundle) return html;
        const links = firstScreenPreloads(Object.keys(context.bundle));
        return html.replace(/\n([ \t]*)<\/head>/, (_end, indent: string) => `${links.map((link) => `\n${indent}  ${link}`).join('')}\n${indent}</head>`);
      },
    },
  };
}
