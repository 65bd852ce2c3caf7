import { describe, expect, it } from 'vitest';
import { build } from 'vite';
import { layerBlocks, layerStatementsAsBlocks, remainingLayerStatement } from './layerBlocks';

describe('layer statements written as empty layer blocks', () => {
  it.each([
    ['one layer', '@layer components;', '@layer components{}'],
    ['a list, in its order', '@layer theme, base,components , utilities;', '@layer theme{}@layer base{}@layer components{}@layer utilities{}'],
    ['nested names', '@layer a.b, c;', '@layer a.b{}@layer c{}'],
    ['between rules', '.a{color:red}@layer x;.b{color:blue}', '.a{color:red}@layer x{}.b{color:blue}'],
    ['inside a condition', '@media (min-width:1px){@layer x;}', '@media (min-width:1px){@layer x{}}'],
    ['a layer block stays', '@layer base{.a{color:red}}', '@layer base{.a{color:red}}'],
    ['an empty block stays', '@layer base{}', '@layer base{}'],
    ['no layers', '.a{color:red}', '.a{color:red}'],
  ])('%s', (_name, css, expected) => {
    const rewritten = layerStatementsAsBlocks(css);
    expect(rewritten).toBe(expected);
    expect(remainingLayerStatement(rewritten)).toBeNull();
  });

  it.each([
    ['a plain statement', '.a{}@layer x;', '@layer x;'],
    ['a form the rewrite does not know', '@layer "odd";', '@layer "odd";'],
  ])('finds %s left in a stylesheet', (_name, css, statement) => {
    expect(remainingLayerStatement(css)).toBe(statement);
  });

  it('the built stylesheet of a layered source holds blocks in the declared order and no statement', async () => {
    const source = '@layer theme, base, components;@layer base{.b{color:red}}@layer theme{.t{color:blue}}';
    const output = await build({
      configFile: false,
      logLevel: 'silent',
      plugins: [
        { name: 'entry', resolveId: (id) => (id === 'entry.css' ? '\0entry.css' : null), load: (id) => (id === '\0entry.css' ? source : null) },
        layerBlocks(),
      ],
      build: { write: false, cssCodeSplit: true, rollupOptions: { input: 'entry.css' } },
    });
    const bundles = Array.isArray(output) ? output : [output];
    const css = bundles
      .flatMap((bundle) => ('output' in bundle ? bundle.output : []))
      .filter((file) => file.type === 'asset' && file.fileName.endsWith('.css'))
      .map((file) => String((file as { source: string | Uint8Array }).source))
      .join('');
    expect(remainingLayerStatement(css)).toBeNull();
    // The minifier merges the blocks into the statement's layers and leaves the empty one as a statement.
    expect(css).toContain('@layer components{}');
    expect(css.indexOf('@layer theme{')).toBeLessThan(css.indexOf('@layer base{'));
  });
});
