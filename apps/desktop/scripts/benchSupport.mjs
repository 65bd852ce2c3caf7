/* global process, console, URL */
// Pieces the measuring scripts share: the built interface served on loopback, a quiet Chromium, a
// context signed in to the fake service, and the figures.

import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const appDir = fileURLToPath(new URL('..', import.meta.url));
export const distDir = process.env.TOMIZA_DIST || join(appDir, 'dist');

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.woff2': 'font/woff2', '.woff': 'font/woff' };

/** Serves dist/ on a loopback port the system picks; any other path answers index.html. */
export function serveDist() {
  const server = createServer((req, res) => {
    const path = new URL(req.url ?? '/', 'http://x').pathname;
    let file = join(distDir, path);
    if (!file.startsWith(distDir) || !statSync(file, { throwIfNoEntry: false })?.isFile()) file = join(distDir, 'index.html');
    res.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' });
    createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

/** Debian's Chromium, headless, without a sandbox, GPU or background traffic. */
export async function launchChromium() {
  const { chromium } = await import('playwright-core');
  return chromium.launch({
    executablePath: process.env.TOMIZA_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

/** A 1280 × 800 context whose storage points at the service and holds the given sign-in. */
export async function signedInContext(browser, appUrl, serviceUrl, tokens) {
  const context = await browser.newContext({
    viewport: { width: 1280, height: 800 },
    storageState: {
      cookies: [],
      origins: [
        {
          origin: new URL(appUrl).origin,
          localStorage: [
            { name: 'tomiza_api_base_url', value: serviceUrl },
            { name: 'tomiza_pages_manifest_url', value: serviceUrl },
            { name: 'tomiza_access_token', value: tokens.access_token },
            { name: 'tomiza_refresh_token', value: tokens.refresh_token },
          ],
        },
      ],
    },
  });
  // The development service on this machine is no part of a measurement.
  await context.route('http://127.0.0.1:8080/**', (route) => route.abort());
  return context;
}

export const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];

export const median = (sorted) => (sorted[(sorted.length - 1) >> 1] + sorted[sorted.length >> 1]) / 2;

/** Stops with a hint when the interface has not been built. */
export function requireDist() {
  try {
    statSync(join(distDir, 'index.html'));
  } catch {
    console.error('dist/index.html is missing: run "npx vite build" first.');
    process.exit(1);
  }
}

/** Prints the functions that took the most time of their own in a CDP profile. */
export function printProfile(profile, title) {
  const self = new Map();
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const step = new Map();
  profile.samples.forEach((id, i) => step.set(id, (step.get(id) ?? 0) + (profile.timeDeltas[i] ?? 0)));
  for (const [id, us] of step) {
    const { functionName, url, lineNumber } = byId.get(id).callFrame;
    const key = `${functionName || '(anonymous)'} ${url.split('/').pop()}:${lineNumber + 1}`;
    self.set(key, (self.get(key) ?? 0) + us);
  }
  console.log(`  ${title}:`);
  for (const [key, us] of [...self].sort((x, y) => y[1] - x[1]).slice(0, 15)) console.log(`    ${(us / 1000).toFixed(0).padStart(6)} ms  ${key}`);
}
