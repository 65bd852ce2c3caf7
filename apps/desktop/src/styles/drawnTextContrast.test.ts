// @vitest-environment node
// Every coloured text a component draws must read at 4.5:1 in every palette, not only the theme's
// tokens: a fixed utility colour (`text-rose-600`, `text-emerald-500`) sits on the palette's surfaces,
// which change with the theme, and on the tinted chips it is often drawn on (`bg-rose-500/15`). The
// components are scanned for class lists that colour text; each colour is measured, as the palette
// in force resolves it (`twilight:` variants in the dark one), against the fill of its own class list,
// laid over each surface when it is translucent, or against every surface of the palette when the
// list has no fill of its own. Icons (`className` on an icon component) carry meaning as graphics do
// and need 3:1, at the opacity they are drawn with.

import { describe, expect, it } from 'vitest';
import { classLists, contrast, fixedColours, inForce, over, paletteNames, paletteTokens, parseHex, type Rgba } from '../testing/colours';

const THEMES = ['cloud', 'sky', 'lavender', 'sand', 'twilight'] as const;
const AA_TEXT = 4.5;
const AA_GRAPHIC = 3;
const SURFACES = ['--t-bg', '--t-sidebar', '--t-surface', '--t-surface-2'];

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

describe('text colours the components draw', () => {
  const fixed = fixedColours();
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
    const icons = new Set(lists.filter((l) => l.icon).map((l) => inForce(l.classes, 'text', 'cloud', isColour)));
    expect(icons).toContain('accent');
  });

  it.each(THEMES)('every coloured text reads at 4.5:1, every coloured icon at 3:1, on what it is drawn on in the %s palette', (theme) => {
    const tokens = paletteTokens(theme);
    const surfaces = SURFACES.map((name) => ({ name, colour: parseHex(tokens.get(name)!)! }));
    const failing = new Set<string>();
    for (const { where, classes, icon } of lists) {
      const textName = inForce(classes, 'text', theme, isColour);
      // White text on fills has a test of its own; sizes and alignments share the prefix.
      if (!textName || textName === 'white') continue;
      const colour = resolve(textName, tokens);
      if (!colour) continue;
      // An icon is often dimmed with an opacity; the text test has never read one.
      const opacity = !icon ? 1 : Number(/^opacity-(\d+)$/.exec(classes.find((c) => c.startsWith('opacity-')) ?? '')?.[1] ?? 100) / 100;
      const text: Rgba = [colour[0], colour[1], colour[2], colour[3] * opacity];
      // A fill the scan cannot read (a gradient, an image) is judged where it is drawn, by the journeys.
      if (unreadableFill(classes)) continue;
      const fillName = inForce(classes, 'bg', theme, isColour);
      const fill = fillName ? resolve(fillName, tokens) : null;
      const parent = fill && fill[3] === 1 ? undefined : DRAWN_ON.find((d) => where.startsWith(`${d.file}:`) && (d.text === undefined || d.text === textName));
      const below = parent ? fillsOf(parent.on, tokens).map((colour, i) => ({ name: `${parent.on.join(', ')} (${i + 1})`, colour })) : surfaces;
      const grounds = fill && fill[3] === 1 ? [{ name: `bg-${fillName}`, colour: fill }] : below.map((s) => ({ name: fill ? `bg-${fillName} over ${s.name}` : s.name, colour: fill ? over(fill, s.colour) : s.colour }));
      for (const ground of grounds) {
        const ratio = contrast(over(text, ground.colour), ground.colour);
        if (ratio < (parent?.least ?? (icon ? AA_GRAPHIC : AA_TEXT))) failing.add(`${where} ${icon ? 'icon ' : ''}text-${textName} on ${ground.name}: ${ratio.toFixed(2)}`);
      }
    }
    expect([...failing]).toEqual([]);
  });
});
