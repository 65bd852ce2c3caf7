#!/usr/bin/env node
/* global process, console, performance, document, requestAnimationFrame, MutationObserver, URL, setTimeout */
// Prints how long the signed-in app takes to open a 200-message conversation full of rich text,
// code blocks and pictures in Chromium (click to the last row painted), and the application
// script's Brotli size. A report, not a test: it fails only when it cannot measure.
//
//   npx vite build && node scripts/conversation-bench.mjs [openings] [--profile]

import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { distDir, launchChromium, percentile, printProfile, serveDist } from './benchSupport.mjs';

const MESSAGES = 200;
const PROFILE = process.argv.includes('--profile');
const GOALS = { p95Ms: 50, appScriptBrotli: 136_649 };
function appScriptBrotli() {
  const assets = join(distDir, 'assets');
  const name = readdirSync(assets).find((f) => /^index-.*\.js$/.test(f));
  const bytes = readFileSync(join(assets, name));
  const brotli = brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_LGWIN]: 22, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }).length;
  return { name: `assets/${name}`, raw: bytes.length, brotli };
}

/** In the page: clicks a conversation row and answers the time until its last row is painted. */
function openAndTime([conversationId, expected]) {
  return new Promise((resolve, reject) => {
    const row = document.querySelector(`[data-part="conversation-list"] [data-conversation-id="${conversationId}"]`);
    if (!row) return reject(new Error(`no row for ${conversationId}`));
    const rows = () => document.querySelectorAll(`[data-conversation-id="${conversationId}"] [data-part="message-list"] [data-message-id]`).length;
    const start = performance.now();
    const done = () => requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start), 0));
    const observer = new MutationObserver(() => {
      if (rows() >= expected) {
        observer.disconnect();
        done();
      }
    });
    observer.observe(document.body, { subtree: true, childList: true });
    row.click();
    setTimeout(() => {
      observer.disconnect();
      reject(new Error(`only ${rows()} of ${expected} rows after 10 s`));
    }, 10_000);
  });
}


async function timing(openings) {
  const { startFakeService } = await import('../tests/fake-service/index.mjs');
  const service = await startFakeService();
  const [rich] = service.control.seed({ richConversations: [{ members: ['demo', 'ayse'], count: MESSAGES }] }).conversations;
  const [small] = service.control.seed({ conversations: [{ kind: 'dm', members: ['demo', 'elif'] }] }).conversations;
  const tokens = service.control.issueTokens('demo');
  const server = await serveDist();
  const appUrl = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium();
  const samples = [];
  try {
    const context = await browser.newContext({
      viewport: { width: 1280, height: 800 },
      storageState: {
        cookies: [],
        origins: [{ origin: new URL(appUrl).origin, localStorage: [
          { name: 'tomiza_api_base_url', value: service.url },
          { name: 'tomiza_pages_manifest_url', value: service.url },
          { name: 'tomiza_access_token', value: tokens.access_token },
          { name: 'tomiza_refresh_token', value: tokens.refresh_token },
        ] }],
      },
    });
    await context.route('http://127.0.0.1:8080/**', (route) => route.abort());
    // Outside thumbnails would only measure this machine's network.
    await context.route(/^https:\/\//, (route) => route.abort());
    const page = await context.newPage();
    await page.goto(appUrl);
    await page.waitForSelector(`[data-part="conversation-list"] [data-conversation-id="${rich}"]`, { timeout: 30_000 });
    const cdp = PROFILE ? await context.newCDPSession(page) : null;
    if (cdp) await cdp.send('Profiler.enable');
    // The first opening warms the page's code; every measured one follows a switch away.
    for (let i = 0; i <= openings; i += 1) {
      await page.evaluate(openAndTime, [small, 0]);
      if (cdp && i === 1) await cdp.send('Profiler.start');
      const ms = await page.evaluate(openAndTime, [rich, Math.min(MESSAGES, 60)]);
      if (i > 0) samples.push(ms);
    }
    if (cdp) printProfile((await cdp.send('Profiler.stop')).profile, 'self time during the openings (and the switches away)');
    await context.close();
  } finally {
    await browser.close();
    server.close();
    await service.close();
  }
  const sorted = [...samples].sort((a, b) => a - b);
  const median = (sorted[(sorted.length - 1) >> 1] + sorted[sorted.length >> 1]) / 2;
  const p95 = percentile(sorted, 95);
  console.log(`Chromium, opening a ${MESSAGES}-message conversation (rich text, code blocks, pictures; the newest page of 60 is loaded), ${openings} openings`);
  console.log(`  click -> last row painted: median ${median.toFixed(1)} ms, p95 ${p95.toFixed(1)} ms (goal p95 ≤ ${GOALS.p95Ms} ms: ${p95 <= GOALS.p95Ms ? 'within' : 'OVER'})`);
  console.log(`  runs: ${samples.map((ms) => ms.toFixed(0)).join(', ')}`);
}

try {
  statSync(join(distDir, 'index.html'));
} catch {
  console.error('dist/index.html is missing: run "npx vite build" first.');
  process.exit(1);
}
const app = appScriptBrotli();
console.log(`Application script ${app.name}: ${app.brotli.toLocaleString('en-US')} B Brotli (${app.raw.toLocaleString('en-US')} B raw); goal ≤ ${GOALS.appScriptBrotli.toLocaleString('en-US')} B: ${app.brotli <= GOALS.appScriptBrotli ? 'within' : 'OVER'}\n`);
await timing(Number(process.argv.find((a) => /^\d+$/.test(a))) || 30);
