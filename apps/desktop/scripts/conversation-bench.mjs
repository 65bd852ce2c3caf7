#!/usr/bin/env node
/* global process, console, fetch */
// Prints how long the signed-in app takes to open a 200-message conversation full of rich text,
// code blocks and pictures (a real click to the end of the frame that shows its last row, and the
// click's own main-thread work, each beside the floor of a click that changes nothing), in several
// runs with ranges, and the application script's Brotli size. A report, not a test: it fails only
// when it cannot measure.
//
//   npx vite build && node scripts/conversation-bench.mjs [openings] [--runs=3] [--engine=chromium,host] [--profile]
//   (the host engine runs TOMIZA_DESKTOP_BIN, whose build embeds its own interface)

import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { distDir, enginesFromArgs, loadLine, measureClick, NO_OP_TARGET, numberArg, openApp, printProfile, rangeLine, summary, waitForSelector } from './benchSupport.mjs';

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

const rowOf = (id) => `[data-part="conversation-list"] [data-conversation-id="${id}"]`;

async function oneRun(engine, openings) {
  const { startFakeService } = await import('../tests/fake-service/index.mjs');
  const service = await startFakeService();
  const [rich] = service.control.seed({ richConversations: [{ members: ['demo', 'ayse'], count: MESSAGES }] }).conversations;
  const [small] = service.control.seed({ conversations: [{ kind: 'dm', members: ['demo', 'elif'] }] }).conversations;
  const tokens = service.control.issueTokens('demo');
  const page = await (await fetch(`${service.url}/api/v1/conversations/${rich}/messages`, { headers: { Authorization: `Bearer ${tokens.access_token}` } })).json();
  const lastRow = `[data-part="conversation"][data-conversation-id="${rich}"] [data-message-id="${page.at(-1).id}"]`;
  const smallShown = `[data-part="conversation"][data-conversation-id="${small}"]`;
  let app;
  const opened = [];
  const floor = [];
  try {
    app = await openApp(engine, service.url, tokens);
    await app.evaluate(waitForSelector, rowOf(rich));
    if (PROFILE) await app.cdp('Profiler.enable');
    // The first opening warms the page's code; every measured one follows a switch away.
    for (let i = 0; i <= openings; i += 1) {
      await measureClick(app, rowOf(small), smallShown);
      if (PROFILE && i === 1) await app.cdp('Profiler.start');
      const result = await measureClick(app, rowOf(rich), lastRow);
      if (i > 0) opened.push(result);
      if (i < 10) floor.push(await measureClick(app, NO_OP_TARGET, null));
    }
    if (PROFILE) printProfile((await app.cdp('Profiler.stop')).profile, 'self time during the openings (and the switches away)');
    return {
      engine: app.engine,
      latency: summary(opened.map((r) => r.latency)),
      work: summary(opened.map((r) => r.work)),
      gap: summary(opened.map((r) => r.worstFrameGap)),
      floorLatency: summary(floor.map((r) => r.latency)),
      floorWork: summary(floor.map((r) => r.work)),
    };
  } finally {
    await app?.close();
    await service.close();
  }
}

async function report(engine, openings, runs) {
  const results = [];
  for (let run = 0; run < runs; run += 1) results.push(await oneRun(engine, openings));
  const worstP95 = Math.max(...results.map((r) => r.latency.p95));
  console.log(`${results[0].engine}, opening a ${MESSAGES}-message conversation (rich text, code blocks, pictures; the newest page of 60 is loaded); ${runs} runs of ${openings} openings; ${await loadLine()}`);
  console.log(`  click -> end of the frame showing the last row: ${rangeLine(results.map((r) => r.latency))} (goal p95 ≤ ${GOALS.p95Ms} ms: ${worstP95 <= GOALS.p95Ms ? 'within' : 'OVER'})`);
  console.log(`    a click that changes nothing:                 ${rangeLine(results.map((r) => r.floorLatency))}`);
  console.log(`  the click's own work (its task + the frame after): ${rangeLine(results.map((r) => r.work))}`);
  console.log(`    a click that changes nothing:                 ${rangeLine(results.map((r) => r.floorWork))}`);
  console.log(`  longest gap between frames in the 300 ms after the rows showed: ${rangeLine(results.map((r) => r.gap))}`);
  for (const [i, r] of results.entries()) console.log(`  run ${i + 1}: ${r.latency.samples.map((ms) => ms.toFixed(0)).join(', ')}`);
}

try {
  statSync(join(distDir, 'index.html'));
} catch {
  console.error('dist/index.html is missing: run "npx vite build" first.');
  process.exit(1);
}
const app = appScriptBrotli();
console.log(`Application script ${app.name}: ${app.brotli.toLocaleString('en-US')} B Brotli (${app.raw.toLocaleString('en-US')} B raw); goal ≤ ${GOALS.appScriptBrotli.toLocaleString('en-US')} B: ${app.brotli <= GOALS.appScriptBrotli ? 'within' : 'OVER'}\n`);
const argv = process.argv.slice(2);
for (const engine of enginesFromArgs(argv)) await report(engine, Number(argv.find((a) => /^\d+$/.test(a))) || 30, numberArg(argv, 'runs', 3));
