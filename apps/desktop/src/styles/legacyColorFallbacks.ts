// The desktop host's engine (Chromium 102) has no color-mix(). For a translucent utility on a theme
// colour (`bg-rail/70`), Tailwind's fallback is the theme colour itself, drawn opaque. This build
// step gives every theme colour that is a plain hex value an RGB channel twin (`--t-rail-rgb`) and
// turns such fallbacks into `rgb(var(--t-rail-rgb) / 70%)`, which the old engine draws as a current
// one draws the mix. Colours that are not plain hex in every palette keep Tailwind's fallback.

import type { Plugin } from 'vite';

const TOKEN_DEFINITION = /--t-([a-z0-9-]+):\s*([^;}]+)/g;
const HEX = /^#(?:[0-9a-f]{3}|[0-9a-f]{6})$/i;

function channels(hex: string): string {
  const digits = hex.length === 4 ? [...hex.slice(1)].map((d) => d + d) : [hex.slice(1, 3), hex.slice(3, 5), hex.slice(5, 7)];
  return digits.map((pair) => parseInt(pair, 16)).join(' ');
}

/** Theme colours whose every definition in the stylesheet is a plain hex value. */
function hexTokens(css: string): Set<string> {
  const plain = new Set<string>();
  const other = new Set<string>();
  for (const [, name, value] of css.matchAll(TOKEN_DEFINITION)) {
    if (name!.endsWith('-rgb')) continue;
    (HEX.test(value!.trim()) ? plain : other).add(name!);
  }
  for (const name of other) plain.delete(name);
  return plain;
}

export function addLegacyColorFallbacks(css: string): string {
  const tokens = hexTokens(css);
  if (tokens.size === 0) return css;
  // Each definition gets its channel twin beside it, so every palette and override carries both.
  const withChannels = css.replace(/--t-([a-z0-9-]+):\s*(#[0-9a-f]{3,6})(?=\s*[;}])/gi, (whole, name: string, hex: string) =>
    tokens.has(name) && HEX.test(hex) ? `${whole};--t-${name}-rgb:${channels(hex)}` : whole,
  );
  // `P:var(--t-x)` followed by the same selector's `P:color-mix(in oklab, var(--t-x) N%, transparent)`
  // behind the colour-mix support check: the first becomes the RGB form at N %.
  const fallback =
    /([{;])([a-z-]+):var\(--t-([a-z0-9-]+)\)([;}][^@]*?@supports \(color:\s*color-mix\(in lab,\s*red,\s*red\)\)\s*\{[^{}]+\{\s*\2:\s*color-mix\(in oklab,\s*var\(--t-\3\)\s+(\d+(?:\.\d+)?)%,\s*transparent\))/g;
  return withChannels.replace(fallback, (whole, lead: string, property: string, name: string, rest: string, percent: string) =>
    tokens.has(name) ? `${lead}${property}:rgb(var(--t-${name}-rgb) / ${percent}%)${rest}` : whole,
  );
}

/** The build step: applied to the bundled stylesheet, after minification. */
export function legacyColorFallbacks(): Plugin {
  return {
    name: 'tomiza-legacy-color-fallbacks',
    apply: 'build',
    generateBundle(_options, bundle) {
      for (const file of Object.values(bundle)) {
        if (file.type === 'asset' && file.fileName.endsWith('.css') && typeof file.source === 'string') {
          file.source = addLegacyColorFallbacks(file.source);
        }
      }
    },
  };
}
