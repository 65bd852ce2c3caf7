// What the built page loads before its first screen: only what the sign-in screen needs. The
// signed-in part and the media library are scripts of their own, loaded later by dynamic import.

import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { ensureDist } from './harness';

let dir: string;
let page: string;
let scripts: string[];

const STATIC_IMPORT = /(?:^|[;}\s])(?:import|export)\s*(?:[\w$*{}\s,]*?from\s*)?["']\.\/([^"']+\.js)["']/g;
const DYNAMIC_IMPORT = /import\(\s*[`'"]\.\/([^`'"]+\.js)[`'"]\s*\)/g;

const source = (file: string) => readFileSync(join(dir, 'assets', file), 'utf8');
const staticImports = (file: string) => [...source(file).matchAll(STATIC_IMPORT)].map(([, name]) => name!);
const dynamicImports = (file: string) => [...source(file).matchAll(DYNAMIC_IMPORT)].map(([, name]) => name!);
const named = (prefix: string) => scripts.filter((file) => file.startsWith(`${prefix}-`));

/** Every script the file needs before it runs: itself and its static imports, followed through. */
function loadedWith(entry: string): Set<string> {
  const seen = new Set<string>();
  const visit = (file: string) => {
    if (seen.has(file)) return;
    seen.add(file);
    staticImports(file).forEach(visit);
  };
  visit(entry);
  return seen;
}

beforeAll(() => {
  dir = ensureDist();
  page = readFileSync(join(dir, 'index.html'), 'utf8');
  scripts = readdirSync(join(dir, 'assets')).filter((file) => file.endsWith('.js'));
});

describe('the first script', () => {
  it('is the page module, with the UI core and the DOM entry preloaded and nothing else', () => {
    const [entry] = named('index');
    expect(page).toContain(`<script type="module" crossorigin src="/assets/${entry}"></script>`);
    const preloads = [...page.matchAll(/<link rel="modulepreload" crossorigin href="\/assets\/([^"]+)">/g)].map(([, file]) => file);
    expect(preloads.sort()).toEqual([...named('vendor-ui'), ...named('vendor-dom')].sort());
  });

  it('needs neither the signed-in part nor the media library, which load by dynamic import', () => {
    const [entry] = named('index');
    const [signedIn] = named('signedInApp');
    const [media] = named('vendor-livekit');
    expect(signedIn).toBeDefined();
    expect(media).toBeDefined();
    const atStart = loadedWith(entry!);
    expect(atStart).not.toContain(signedIn);
    expect(atStart).not.toContain(media);
    expect(dynamicImports(entry!)).toContain(signedIn);
    expect(loadedWith(signedIn!)).not.toContain(media);
    expect(dynamicImports(signedIn!)).toContain(media);
  });

  it('preloads the faces the splash and the sign-in screen draw, and only those', () => {
    const fonts = [...page.matchAll(/<link rel="preload" as="font" type="font\/woff2" crossorigin href="\/assets\/([^"]+)">/g)].map(([, file]) => file!);
    expect(fonts.map((file) => file.replace(/-[\w-]{8}\.woff2$/, '')).sort()).toEqual(
      [400, 500, 600, 700].map((w) => `inter-latin-ext-${w}-normal`).concat([700, 800].map((w) => `plus-jakarta-sans-latin-ext-${w}-normal`)),
    );
    const files = readdirSync(join(dir, 'assets'));
    for (const font of fonts) expect(files).toContain(font);
  });
});
