import { describe, expect, it } from 'vitest';
import { addLegacyColorFallbacks } from './legacyColorFallbacks';

const themes = ':root,[data-theme=cloud]{--t-rail:#e9eff8;--t-accent:#4f46e5;--t-hover:#4f46e511}[data-theme=twilight]{--t-rail:#0f172a;--t-accent:#6366f1;--t-hover:#6366f11f}';
const mix = (selector: string, property: string, token: string, percent: number) =>
  `${selector}{${property}:var(--t-${token})}@supports (color:color-mix(in lab, red, red)){${selector}{${property}:color-mix(in oklab, var(--t-${token}) ${percent}%, transparent)}}`;

describe('colour fallbacks for an engine without color-mix()', () => {
  it('gives every plain hex theme colour its channels in every palette', () => {
    const css = addLegacyColorFallbacks(themes);
    expect(css).toContain('--t-rail:#e9eff8;--t-rail-rgb:233 239 248;');
    expect(css).toContain('--t-rail:#0f172a;--t-rail-rgb:15 23 42;');
    expect(css).toContain('--t-accent:#6366f1;--t-accent-rgb:99 102 241;');
    // A colour with its own transparency gets no twin: a mix of it would not be one colour.
    expect(css).not.toContain('--t-hover-rgb');
  });

  it.each([
    ['background', mix('.bg-rail\\/70', 'background-color', 'rail', 70), 'background-color:rgb(var(--t-rail-rgb) / 70%)'],
    ['hover border', mix('.hover\\:border-accent\\/40:hover', 'border-color', 'accent', 40), 'border-color:rgb(var(--t-accent-rgb) / 40%)'],
    ['ring variable', mix('.ring-accent\\/25', '--tw-ring-color', 'accent', 25), '--tw-ring-color:rgb(var(--t-accent-rgb) / 25%)'],
  ])('turns the opaque fallback of a %s into the translucent colour', (_label, rule, fallback) => {
    const css = addLegacyColorFallbacks(themes + rule);
    expect(css).toContain(fallback);
    // A current engine still takes the mix behind the support check.
    expect(css).toContain('color-mix(in oklab, var(--t-');
  });

  it('leaves colours that are not plain hex everywhere, and everything else, as they were', () => {
    const rule = mix('.bg-hover\\/50', 'background-color', 'hover', 50) + '.text-white\\/90{color:#ffffffe6}';
    expect(addLegacyColorFallbacks(themes + rule)).toBe(addLegacyColorFallbacks(themes) + rule);
    expect(addLegacyColorFallbacks('.a{color:red}')).toBe('.a{color:red}');
  });
});
