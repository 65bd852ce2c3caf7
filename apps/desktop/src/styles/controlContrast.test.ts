// @vitest-environment node
// What is not words must still be seen: the edge of a field, a switch's track, the mark of a
// selected tab or channel, a focus ring, a presence dot need 3:1 against the colours beside them
// (WCAG 1.4.11), in every palette and colour-blind mode, as the palette in force resolves each class
// (`twilight:` variants in the dark one). The colours are read from the components and the theme
// stylesheet, so a changed class is measured the moment it changes.

import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { classLists, colourReader, contrast, inForce, over, paletteTokens, parseHex, SRC, themeCss, type Rgba } from '../testing/colours';

const THEMES = ['cloud', 'sky', 'lavender', 'sand', 'twilight'] as const;
const COLORBLIND_MODES = ['none', 'protanopia', 'high-contrast'] as const;
const PALETTES = THEMES.flatMap((theme) => COLORBLIND_MODES.map((mode) => [theme, mode] as const));
const AA_GRAPHIC = 3;
const SURFACES = ['--t-bg', '--t-sidebar', '--t-surface', '--t-surface-2'];

interface Ground {
  name: string;
  colour: Rgba;
}

/**
 * Controls whose state is told by a look: the class list of the state that is on, and of the one
 * that is off, read from the component's `COND ? 'on' : 'off'` (or by `find`, whose two groups are
 * they). The look that is on must carry a mark (its edge, or its fill) that stands out at 3:1 from
 * what lies around it and from the look that is off; an edge also from the fill it encloses. With
 * `both` (a switch), the look that is off is the control's only outline and is measured against what
 * is around it too, and the `knob` against each track.
 */
const STATES: { what: string; file: string; cond: string; find?: RegExp; both?: boolean; knob?: string }[] = [
  { what: 'a switch', file: 'ui/Toggle.tsx', cond: 'checked', both: true, knob: 'white' },
  { what: "the sign-in carousel's step dots", file: 'features/auth/AuthCarousel.tsx', cond: 'active', both: true },
  { what: 'the selected tab', file: 'ui/Tabs.tsx', cond: 'selected' },
  { what: 'the chosen sign-in tab', file: 'features/auth/AuthScreen.tsx', cond: 'active' },
  { what: 'the open text channel', file: 'features/sidebars/ServerSidebar.tsx', cond: 'active' },
  { what: 'the voice channel joined', file: 'features/sidebars/ServerSidebar.tsx', cond: 'here' },
  { what: "the voice dock's open panel", file: 'features/voice/DockButton.tsx', cond: 'open' },
  { what: 'the chosen theme card', file: 'features/settings/appearance/AppearanceTab.tsx', cond: 'selected' },
  { what: 'the chosen two-factor method', file: 'features/settings/extras/TwoFactorBox.tsx', cond: 'selected' },
  { what: 'an own reaction', file: 'features/conversation/ReactionChips.tsx', cond: 'reaction.reacted_by_me' },
  { what: 'an own poll vote', file: 'features/conversation/PollCard.tsx', cond: 'option.voted_by_me' },
  { what: 'a pressed icon button', file: 'ui/IconButton.tsx', cond: 'active' },
  { what: "the settings' open section", file: 'features/settings/SettingsDialog.tsx', cond: 'selected' },
  { what: 'the chosen conversation filter', file: 'features/sidebars/HomeSidebar.tsx', cond: 'filter === id' },
  { what: "the command palette's chosen entry", file: 'features/sidebars/CommandPalette.tsx', cond: 'selected' },
  { what: 'the open emoji set', file: 'features/composer/tools/EmojiPicker.tsx', cond: 'set.id === shown.id' },
  { what: 'the chosen drawing colour', file: 'features/composer/tools/ImageStudio.tsx', cond: 'color === swatch' },
  { what: 'the chosen drawing tool', file: 'features/composer/tools/ImageStudio.tsx', cond: 'tool === id' },
  { what: 'the chosen market filter', file: 'features/market/StoreTab.tsx', cond: 'chip.id === filter' },
  { what: "the lobby's chosen game", file: 'features/lfg/GamerHubDialog.tsx', cond: 'game === name' },
  { what: 'the chosen status', file: 'features/people/StatusPicker.tsx', cond: 'form.presence === choice.value' },
  {
    what: "the staff console's open tab",
    file: 'features/moderation/ModerationConsole.tsx',
    cond: 'selected',
    find: /(?=[\s\S]*return id === 'appeals' \? '[^']*' : '([^']*)')if \(!selected\) return '([^']*)'/,
  },
  { what: "the voice dock's live camera or screen", file: 'features/voice/DockButton.tsx', cond: 'active', find: /active \? '([^']*)' : open \? '[^']*' : '([^']*)'/ },
];

/** Marks drawn on a known ground: read by a pattern from a source file (its first group is the colour). */
const MARKS: { what: string; file: string; find: RegExp; on: string[] }[] = [
  { what: 'the online presence dot', file: 'lib/display.ts', find: /online: 'bg-([\w-]+)'/, on: ['--t-surface'] },
  { what: 'the in-game presence dot', file: 'lib/display.ts', find: /in_game: 'bg-([\w-]+)'/, on: ['--t-surface'] },
  { what: 'the idle presence dot', file: 'lib/display.ts', find: /idle: 'bg-([\w-]+)'/, on: ['--t-surface'] },
  { what: 'the do-not-disturb presence dot', file: 'lib/display.ts', find: /dnd: 'bg-([\w-]+)'/, on: ['--t-surface'] },
  { what: 'the unread badge', file: 'features/sidebars/HomeSidebar.tsx', find: /data-part="unread-badge" class="[^"]*\bbg-([\w-]+)/, on: ['--t-sidebar', 'hover over --t-sidebar', 'accent-soft over --t-sidebar'] },
  { what: "the rail's active server bar", file: 'styles/tokens.css', find: /\.t-accent-gradient-down \{[^}]*\(180deg, var\((--t-[\w-]+)\)/, on: ['--t-rail'] },
  { what: "the rail's active server bar", file: 'styles/tokens.css', find: /\.t-accent-gradient-down \{[^}]*\(180deg, var\(--t-[\w-]+\), var\((--t-[\w-]+)\)/, on: ['--t-rail'] },
  { what: 'the focus ring', file: 'styles/theme.css', find: /:focus-visible \{[^}]*outline: 2px solid var\((--t-[\w-]+)\)/, on: ['--t-rail', '--t-input', ...SURFACES] },
  { what: "the composer's edge", file: 'styles/theme.css', find: /\.t-float-field \{[^}]*border: 1px solid var\((--t-[\w-]+)\)/, on: ['--t-bg', '--t-surface'] },
  { what: 'the edge of a text field', file: 'styles/theme.css', find: /\.t-input \{[^}]*border: 1px solid var\((--t-[\w-]+)\)/, on: ['--t-input', ...SURFACES] },
  { what: 'the edge of a focused text field', file: 'styles/theme.css', find: /\.t-input:focus \{[^}]*border-color: var\((--t-[\w-]+)\)/, on: ['--t-input', ...SURFACES] },
];

/**
 * Focus rings drawn on a ground of fixed colours (each stop of a gradient), read from the stylesheet:
 * the ring of the ground's own rule if it has one, else the page's ring.
 */
const RINGS_ON_DRAWN_GROUNDS: { what: string; file: string; ground: RegExp; own: RegExp }[] = [
  {
    what: 'the focus ring on the update banner',
    file: 'styles/tokens.css',
    ground: /\.t-update-gradient \{[^}]*linear-gradient\(([^)]*)\)/,
    own: /\.t-update-gradient :focus-visible \{[^}]*outline-color: ([^;]+);/,
  },
];

const source = (file: string) => readFileSync(join(SRC, file), 'utf8');

function palette(theme: string, mode: string) {
  const tokens = paletteTokens(theme, mode);
  const reader = colourReader(tokens);
  const token = (name: string) => parseHex(tokens.get(name) ?? '');
  /** A colour by its class name (`accent`, `emerald-600`, `accent-soft/50`) or its token (`--t-accent`). */
  const colour = (name: string): Rgba | null => (name.startsWith('--t-') ? token(name) : reader.resolve(name));
  /** A ground by its name: a token, or a class colour laid `over` a token. */
  const ground = (name: string): Ground => {
    const [top, below] = name.split(' over ');
    const base = colour(below ?? top)!;
    return { name, colour: below ? over(colour(top)!, base) : base };
  };
  const surfaces = SURFACES.map(ground);
  /** The class colour of a kind in force in a class list, or null. */
  const classColour = (classes: string[], kind: string, state?: string) => inForce(classes, kind, theme, reader.isColour, state);
  return { tokens, reader, colour, ground, surfaces, classColour };
}

type Palette = ReturnType<typeof palette>;

/** The failures of a mark against each ground (a translucent mark is laid over the ground first). */
function measure(what: string, mark: Rgba | null, grounds: Ground[]): string[] {
  if (!mark) return [`${what}: no colour the test can read`];
  return grounds.flatMap((g) => {
    const ratio = contrast(over(mark, g.colour), g.colour);
    return ratio < AA_GRAPHIC ? [`${what} on ${g.name}: ${ratio.toFixed(2)}`] : [];
  });
}

/** A state's look laid over each surface: its fill if it has one, else the surface itself. */
function looks(p: Palette, classes: string[]): Ground[] {
  const fillName = p.classColour(classes, 'bg');
  const fill = fillName ? p.colour(fillName) : null;
  if (fill && fill[3] === 1) return [{ name: `bg-${fillName}`, colour: fill }];
  return p.surfaces.map((s) => (fill ? { name: `bg-${fillName} over ${s.name}`, colour: over(fill, s.colour) } : s));
}

interface Mark {
  name: string;
  /** One colour, or each stop of a gradient. */
  colours: (Rgba | null)[];
  edge: boolean;
}

/** The marks of a state's look: its edge (a border or a ring), and its fill (the primary button's gradient too). */
function marksOf(p: Palette, classes: string[]): Mark[] {
  const marks: Mark[] = [];
  for (const kind of ['border', 'ring']) {
    const edge = p.classColour(classes, kind);
    if (edge && edge !== 'transparent') marks.push({ name: `${kind}-${edge}`, colours: [p.colour(edge)], edge: true });
  }
  const fill = p.classColour(classes, 'bg');
  if (fill) marks.push({ name: `bg-${fill}`, colours: [p.colour(fill)], edge: false });
  else if (classes.includes('t-btn-primary')) marks.push({ name: 't-btn-primary', colours: ['--t-button-from', '--t-button-to'].map(p.colour), edge: false });
  return marks;
}

function stateFailures(p: Palette): string[] {
  return STATES.flatMap(({ what, file, cond, find, both, knob }) => {
    const escaped = cond.replace(/[.?]/g, '\\$&');
    const found = (find ?? new RegExp(`\\b${escaped} \\? '([^']*)' : '([^']*)'`)).exec(source(file));
    if (!found) return [`${what}: ${file} has no \`${cond} ? 'on' : 'off'\``];
    const [on, off] = [found[1], found[2]].map((list) => list.split(/\s+/).filter(Boolean));
    const failing: string[] = [];
    for (const [state, classes, others] of both ? ([['on', on, off], ['off', off, on]] as const) : ([['on', on, off]] as const)) {
      const offLooks = looks(p, others).filter((g) => !p.surfaces.some((s) => s.name === g.name));
      // A switch tells on from off by its knob's place, so its two tracks need not differ by 3:1.
      const around = [...p.surfaces, ...(both ? [] : offLooks)];
      // Each mark is measured on what is around it, an edge on the fill it encloses too; one that holds is enough.
      const tried = marksOf(p, classes).map((mark) =>
        mark.colours.flatMap((colour, i) => measure(`${what} (${state}) ${mark.name}${mark.colours.length > 1 ? ` stop ${i + 1}` : ''}`, colour, mark.edge ? [...around, ...looks(p, classes)] : around)),
      );
      if (tried.length === 0) failing.push(`${what} (${state}): no mark`);
      else if (tried.every((failures) => failures.length > 0)) failing.push(...tried.flat());
      if (knob) {
        const track = marksOf(p, classes).find((mark) => !mark.edge)?.colours[0] ?? null;
        failing.push(...measure(`${what} (${state}) knob`, p.colour(knob), [{ name: 'its track', colour: track ?? [0, 0, 0, 0] }]));
      }
    }
    return failing;
  });
}

function markFailures(p: Palette): string[] {
  return MARKS.flatMap(({ what, file, find, on }) => {
    const name = find.exec(source(file))?.[1];
    if (!name) return [`${what}: not found in ${file}`];
    return measure(`${what} (${name})`, p.colour(name), on.map(p.ground));
  });
}

function ringFailures(p: Palette): string[] {
  const pageRing = /:focus-visible \{[^}]*outline: 2px solid ([^;]+);/.exec(themeCss())?.[1];
  return RINGS_ON_DRAWN_GROUNDS.flatMap(({ what, file, ground, own }) => {
    const text = source(file);
    const stops = (ground.exec(text)?.[1].match(/#[0-9a-f]{3,8}\b/gi) ?? []).map((stop) => ({ name: stop, colour: parseHex(stop)! }));
    if (stops.length === 0) return [`${what}: no ground colours in ${file}`];
    const ring = (own.exec(text)?.[1] ?? pageRing ?? '').trim();
    const token = /^var\((--t-[\w-]+)\)$/.exec(ring)?.[1];
    return measure(`${what} (${ring})`, token ? p.colour(token) : parseHex(ring), stops);
  });
}

/** The fields, focus indicators, edges of chosen things and tinted form controls the components draw. */
function sweepFailures(p: Palette): string[] {
  const failing: string[] = [];
  for (const { where, classes } of classLists()) {
    // A field drawn with utilities: its edge against its own fill and what is around it.
    if (classes.includes('bg-field')) {
      const edge = p.classColour(classes, 'border');
      if (edge) failing.push(...measure(`${where} field border-${edge}`, p.colour(edge), [p.ground('--t-input'), ...p.surfaces]));
    }
    // A focus indicator: an edge, outline or ring that appears with focus.
    for (const state of ['focus', 'focus-visible', 'focus-within']) {
      for (const kind of ['border', 'outline', 'ring']) {
        const name = p.classColour(classes, kind, state);
        if (name) failing.push(...measure(`${where} ${state}:${kind}-${name}`, p.colour(name), [p.ground('--t-input'), ...p.surfaces]));
      }
    }
    // A chosen card or chip drawn with the accent's edge.
    if (p.classColour(classes, 'border') === 'accent') failing.push(...measure(`${where} border-accent`, p.colour('accent'), [...p.surfaces, ...looks(p, classes)]));
    // A native check box, radio or slider tinted with a palette colour.
    for (const c of classes) {
      const tint = /^accent-\[var\((--t-[\w-]+)\)\]$/.exec(c)?.[1];
      if (tint) failing.push(...measure(`${where} ${c}`, p.colour(tint), p.surfaces));
    }
  }
  return failing;
}

describe('non-text contrast', () => {
  it('reads the marks it measures from the components and the stylesheet', () => {
    const p = palette('cloud', 'none');
    for (const { what, file, find } of MARKS) expect(find.exec(source(file))?.[1], what).toBeTruthy();
    expect(themeCss()).toContain('.t-input:focus');
    expect(p.colour('accent')).toEqual(p.colour('--t-accent'));
  });

  it('finds a mark too faint to see', () => {
    const p = palette('cloud', 'none');
    expect(measure('a hairline', p.colour('--t-border'), p.surfaces)).not.toEqual([]);
    expect(measure('ink', p.colour('ink'), p.surfaces)).toEqual([]);
  });

  it.each(PALETTES)('%s palette, colour-blind mode %s: every state, mark, edge and focus indicator reaches 3:1', (theme, mode) => {
    const p = palette(theme, mode);
    expect([...new Set([...stateFailures(p), ...markFailures(p), ...ringFailures(p), ...sweepFailures(p)])]).toEqual([]);
  });
});
