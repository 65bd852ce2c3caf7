#!/usr/bin/env node
/* global process, console, performance, document, window, MutationObserver, URL */
// Prints what the built interface weighs in the executable and how fast its sign-in screen
// becomes usable. A report, not a test: it fails only when it cannot measure.
//
//   node scripts/asset-sizes.mjs            sizes of dist/ (build first: npx vite build)
//   node scripts/asset-sizes.mjs --timing   also navigation -> sign-in interactive in Chromium

import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { distDir, launchChromium, serveDist } from './benchSupport.mjs';


// The reference build: compressed and raw bytes by role (the roles it did not have: none).
const REFERENCE = [
  { role: 'page', match: /^index\.html$/, brotli: 372, raw: 868 },
  { role: 'first script', match: /^assets\/index-.*\.js$/, brotli: 136_649, raw: 601_183 },
  { role: 'signed-in part', match: /^assets\/signedInApp-.*\.js$/, brotli: null, raw: null },
  { role: 'stylesheet', match: /^assets\/index-.*\.css$/, brotli: 38_583, raw: 128_123 },
  { role: 'UI core', match: /^assets\/vendor-ui-.*\.js$/, brotli: 10_400, raw: 30_841 },
  { role: 'DOM entry + store', match: /^assets\/vendor-dom-.*\.js$/, brotli: 1_599, raw: 4_502 },
  { role: 'media library', match: /^assets\/vendor-livekit-.*\.js$/, brotli: 131_196, raw: 574_257 },
  { role: 'web fonts (reference: 101 files)', match: /^assets\/.*\.woff2?$/, brotli: null, raw: null },
];
const REFERENCE_TOTAL = { brotli: 1_686_489, raw: 2_711_406, entries: 107 };
const GOALS = { appScriptBrotli: 136_649, smallLibrariesRaw: 36 * 1024, totalBrotli: 1_686_489 };

function listFiles(dir, prefix = '') {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? listFiles(path, `${prefix}${name}/`) : [`${prefix}${name}`];
  });
}

/** As the host's packer stores each file: one Brotli stream, quality 11, 22-bit window. */
function brotliSize(bytes) {
  return brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_LGWIN]: 22, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }).length;
}

const fmt = (n) => (n === null || n === undefined ? '—' : n.toLocaleString('en-US'));
const pad = (text, width) => String(text).padStart(width);

function sizes() {
  const files = listFiles(distDir).map((name) => {
    const bytes = readFileSync(join(distDir, name));
    return { name, raw: bytes.length, brotli: brotliSize(bytes) };
  });
  console.log(`Built interface in ${distDir}: ${files.length} files (reference: ${REFERENCE_TOTAL.entries})\n`);
  console.log(`${'role / file'.padEnd(58)}${pad('brotli', 11)}${pad('raw', 11)}${pad('ref brotli', 12)}${pad('ref raw', 11)}`);
  for (const ref of REFERENCE) {
    const group = files.filter((f) => ref.match.test(f.name));
    const brotli = group.reduce((sum, f) => sum + f.brotli, 0);
    const raw = group.reduce((sum, f) => sum + f.raw, 0);
    const label = group.length === 1 ? `${ref.role}: ${group[0].name}` : `${ref.role}: ${group.length} files`;
    console.log(`${label.padEnd(58)}${pad(fmt(brotli), 11)}${pad(fmt(raw), 11)}${pad(fmt(ref.brotli), 12)}${pad(fmt(ref.raw), 11)}`);
  }
  const unmatched = files.filter((f) => !REFERENCE.some((ref) => ref.match.test(f.name)));
  for (const f of unmatched) console.log(`${`other: ${f.name}`.padEnd(58)}${pad(fmt(f.brotli), 11)}${pad(fmt(f.raw), 11)}`);
  const total = { brotli: files.reduce((s, f) => s + f.brotli, 0), raw: files.reduce((s, f) => s + f.raw, 0) };
  console.log(`${'whole table'.padEnd(58)}${pad(fmt(total.brotli), 11)}${pad(fmt(total.raw), 11)}${pad(fmt(REFERENCE_TOTAL.brotli), 12)}${pad(fmt(REFERENCE_TOTAL.raw), 11)}`);

  // What a start loads before the sign-in screen: the page and whatever it names (the first script,
  // the libraries it preloads, the stylesheet, the preloaded faces).
  const page = readFileSync(join(distDir, 'index.html'), 'utf8');
  const atStart = files.filter((f) => f.name === 'index.html' || page.includes(`/${f.name}"`));
  const startRaw = atStart.reduce((sum, f) => sum + f.raw, 0);
  const startScripts = atStart.filter((f) => f.name.endsWith('.js')).reduce((sum, f) => sum + f.raw, 0);
  console.log(`\nAt start (named by the page): ${atStart.length} files, ${fmt(startRaw)} B raw, of which scripts ${fmt(startScripts)} B`);
  const fonts = files.filter((f) => /\.woff2?$/.test(f.name)).reduce((sum, f) => sum + f.brotli, 0);
  console.log(
    `budget: ${fmt(total.brotli)} B Brotli (goal <= ${fmt(REFERENCE_TOTAL.brotli)} B, ${total.brotli <= REFERENCE_TOTAL.brotli ? 'within' : 'OVER'}); ` +
      `fonts ${fmt(fonts)} B = ${((100 * fonts) / total.brotli).toFixed(1)} %, everything else ${fmt(total.brotli - fonts)} B`,
  );

  const app = files.find((f) => /^assets\/index-.*\.js$/.test(f.name));
  const small = files.filter((f) => /^assets\/vendor-(ui|dom)-.*\.js$/.test(f.name)).reduce((s, f) => s + f.raw, 0);
  const verdict = (ok) => (ok ? 'within' : 'OVER');
  console.log('\nGoals');
  console.log(`  first script brotli ${fmt(app?.brotli)} ≤ ${fmt(GOALS.appScriptBrotli)}: ${verdict((app?.brotli ?? 0) <= GOALS.appScriptBrotli)}`);
  console.log(`  UI core + DOM entry raw ${fmt(small)} ≤ ${fmt(GOALS.smallLibrariesRaw)}: ${verdict(small <= GOALS.smallLibrariesRaw)}`);
  console.log(`  whole table brotli ${fmt(total.brotli)} ≤ ${fmt(GOALS.totalBrotli)}: ${verdict(total.brotli <= GOALS.totalBrotli)}`);
}

/** Records when the sign-in form's submit button is first in the page and enabled. */
function watchForSignIn() {
  new MutationObserver((_changes, observer) => {
    const submit = document.querySelector('[data-screen="auth"] button[type="submit"]');
    if (submit && !submit.disabled) {
      window.__signInInteractiveMs = performance.now();
      observer.disconnect();
    }
  }).observe(document, { subtree: true, childList: true });
}

async function timing(runs = 10) {
  const { startFakeService } = await import('../tests/fake-service/index.mjs');
  const service = await startFakeService();
  const server = await serveDist();
  const appUrl = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium();
  const samples = [];
  try {
    for (let run = 0; run < runs; run += 1) {
      const context = await browser.newContext({
        storageState: {
          cookies: [],
          origins: [{ origin: new URL(appUrl).origin, localStorage: [
            { name: 'tomiza_api_base_url', value: service.url },
            { name: 'tomiza_pages_manifest_url', value: service.url },
          ] }],
        },
      });
      // Nothing on this machine's port 8080 may take part in the measured boot.
      await context.route('http://127.0.0.1:8080/**', (route) => route.abort());
      await context.addInitScript(watchForSignIn);
      const page = await context.newPage();
      await page.goto(appUrl);
      await page.waitForFunction(() => window.__signInInteractiveMs !== undefined, null, { timeout: 30_000 });
      samples.push(await page.evaluate(() => window.__signInInteractiveMs));
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
    await service.close();
  }
  const sorted = [...samples].sort((a, b) => a - b);
  const median = (sorted[(runs - 1) >> 1] + sorted[runs >> 1]) / 2;
  console.log(`\nChromium, navigation -> sign-in interactive, ${runs} fresh profiles (fake service on loopback)`);
  console.log(`  median ${median.toFixed(1)} ms; runs: ${samples.map((ms) => ms.toFixed(0)).join(', ')}`);
}

try {
  statSync(join(distDir, 'index.html'));
} catch {
  console.error('dist/index.html is missing: run "npx vite build" first.');
  process.exit(1);
}
sizes();
if (process.argv.includes('--timing')) await timing();
