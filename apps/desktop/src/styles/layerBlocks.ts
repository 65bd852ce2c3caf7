// The desktop host's engine (Chromium 102) hangs its renderer on a reload that reuses a cached
// stylesheet holding a layer statement (`@layer a;` or `@layer a, b;`): its copy of that rule calls
// itself without end. Empty layer blocks declare the same layers in the same order and are copied
// fine, so the build writes every statement as blocks and refuses a stylesheet that still holds one.

import type { Plugin } from 'vite';

const LAYER_NAME = String.raw`[\w-]+(?:\.[\w-]+)*`;
const LAYER_STATEMENT = new RegExp(String.raw`@layer\s+(${LAYER_NAME}(?:\s*,\s*${LAYER_NAME})*)\s*;`, 'g');
// Whatever runs from an @layer to a semicolon without opening a block is a statement, in any form.
const ANY_LAYER_STATEMENT = /@layer\b[^{};]*;/;

/** `@layer a, b;` becomes `@layer a{}@layer b{}`; layer blocks and all else stay as they were. */
export function layerStatementsAsBlocks(css: string): string {
  return css.replace(LAYER_STATEMENT, (_whole, names: string) =>
    names
      .split(',')
      .map((name) => `@layer ${name.trim()}{}`)
      .join(''),
  );
}

/** The first layer statement left in the stylesheet, or null. */
export function remainingLayerStatement(css: string): string | null {
  return ANY_LAYER_STATEMENT.exec(css)?.[0] ?? null;
}

/** The build step: applied to every bundled stylesheet; a statement it cannot rewrite fails the build. */
export function layerBlocks(): Plugin {
  return {
    name: 'tomiza-layer-blocks',
    apply: 'build',
    generateBundle(_options, bundle) {
      for (const file of Object.values(bundle)) {
        if (file.type !== 'asset' || !file.fileName.endsWith('.css') || typeof file.source !== 'string') continue;
        file.source = layerStatementsAsBlocks(file.source);
        const left = remainingLayerStatement(file.source);
        if (left !== null) this.error(`${file.fileName} still holds the layer statement "${left}"`);
      }
    },
  };
}
