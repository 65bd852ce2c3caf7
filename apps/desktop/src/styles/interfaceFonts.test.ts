// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { FONT_FAMILIES, firstScreenPreloads, fontFaceCss, interfaceCodePoints, isEmojiLike, unicodeRange } from './interfaceFonts';

const TURKISH_ALPHABET = 'abcçdefgğhıijklmnoöprsştuüvyzABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZâîûÂÎÛ';
const points = (text: string) => [...text].map((char) => char.codePointAt(0)!);

describe('the characters the faces keep', () => {
  const kept = new Set(interfaceCodePoints(['Ses kanalına geçildi ✓', 'Kaydedildi 🚀', 'Sıra: 1 → 2 • ₺50', 'Beğen ❤️ 1️⃣']));

  it('keep all of Turkish and basic Latin, so a Turkish text is drawn by one face', () => {
    for (const point of points(TURKISH_ALPHABET + ' 0123456789.,;:!?"\'()[]{}@#%&*-_+=/\\<>|~`^$')) expect(kept.has(point)).toBe(true);
  });

  it.each([
    ['a symbol the interface writes', '✓'],
    ['an arrow', '→'],
    ['the lira sign', '₺'],
    ['a bullet', '•'],
    ['copyright, registered and trade mark signs, which are text', '©®™'],
  ])('keep %s', (_what, text) => {
    for (const point of points(text)) expect(kept.has(point)).toBe(true);
  });

  it.each([
    ['a pictograph', '🚀'],
    ['a heart that a variation selector makes colourful', '❤'],
    ['the emoji variation selector', '\uFE0F'],
    ['the keycap mark', '\u20E3'],
  ])('leave out %s for the system colour font', (_what, text) => {
    for (const point of points(text)) {
      expect(isEmojiLike(point)).toBe(true);
      expect(kept.has(point)).toBe(false);
    }
  });

  it('leave out control characters and lone surrogates, and come sorted', () => {
    const list = interfaceCodePoints(['\u0007\uD800x']);
    expect(list).not.toContain(0x07);
    expect(list).not.toContain(0xd800);
    expect(list).toEqual([...list].sort((a, b) => a - b));
  });
});

describe('unicodeRange', () => {
  it.each([
    [[0x20], 'U+0020'],
    [[0x20, 0x21, 0x22], 'U+0020-0022'],
    [[0x41, 0x43, 0x44, 0x15f], 'U+0041, U+0043-0044, U+015F'],
    [[0x1f600], 'U+1F600'],
  ])('writes %j as %s', (list, expected) => {
    expect(unicodeRange(list)).toBe(expected);
  });
});

describe('fontFaceCss', () => {
  const css = fontFaceCss(FONT_FAMILIES, 'U+0020-007E');
  const faces = [...css.matchAll(/@font-face \{([^}]*)\}/g)].map(([, body]) => body!);

  it('declares one upright face per family and weight, WOFF2 before WOFF, over the given range', () => {
    const expected = FONT_FAMILIES.flatMap((family) => family.weights.map((weight) => `${family.family}/${weight}`));
    expect(faces.map((face) => `${/font-family: '([^']+)'/.exec(face)![1]}/${/font-weight: (\d+)/.exec(face)![1]}`)).toEqual(expected);
    for (const face of faces) {
      expect(face).toContain('font-style: normal;');
      expect(face).toContain('unicode-range: U+0020-007E;');
      expect(face).toMatch(/src: url\('\.\/[a-z-]+-latin-ext-\d{3}-normal\.woff2'\) format\('woff2'\), url\('\.\/[a-z-]+-latin-ext-\d{3}-normal\.woff'\) format\('woff'\);/);
    }
  });
});

describe('firstScreenPreloads', () => {
  it('links the WOFF2 files of the first screen\'s weights only, never their WOFF twins or other faces', () => {
    const built = [
      'assets/inter-latin-ext-400-normal-AAAAAAAA.woff2',
      'assets/inter-latin-ext-400-normal-BBBBBBBB.woff',
      'assets/inter-latin-ext-700-normal-CCCCCCCC.woff2',
      'assets/plus-jakarta-sans-latin-ext-600-normal-DDDDDDDD.woff2',
      'assets/plus-jakarta-sans-latin-ext-800-normal-EEEEEEEE.woff2',
      'assets/jetbrains-mono-latin-ext-400-normal-FFFFFFFF.woff2',
      'assets/index-GGGGGGGG.js',
    ];
    expect(firstScreenPreloads(built)).toEqual([
      '<link rel="preload" as="font" type="font/woff2" crossorigin href="/assets/inter-latin-ext-400-normal-AAAAAAAA.woff2">',
      '<link rel="preload" as="font" type="font/woff2" crossorigin href="/assets/inter-latin-ext-700-normal-CCCCCCCC.woff2">',
      '<link rel="preload" as="font" type="font/woff2" crossorigin href="/assets/plus-jakarta-sans-latin-ext-800-normal-EEEEEEEE.woff2">',
    ]);
  });
});
