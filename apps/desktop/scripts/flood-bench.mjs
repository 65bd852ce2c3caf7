#!/usr/bin/env node
/* global process, console, document, setTimeout, fetch */
// Prints what a broken or hostile service costs the open conversation when it sends a flood of
// "message.created" for conversations the user does not have: the time from the flood's start until
// the next message of the open conversation shows, and how many "delivered" confirmations the page
// sent, over several runs (a fresh service and page each). A report, not a test: it fails only when
// it cannot measure.
//
//   npx vite build && node scripts/flood-bench.mjs [--events=3000] [--runs=3] [--engine=chromium,host] [--profile]

import { loadLine, medianRange, numberArg, openApp, printProfile, runsPerEngine, waitForSelector } from './benchSupport.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const PROFILE = process.argv.includes('--profile');

function created(id, conversationId, senderId) {
  return {
    type: 'message.created',
    message: {
      id,
      conversation_id: conversationId,
      sender_id: senderId,
      sender_username: 'yabanci',
      sender_display_name: 'Yabancı',
      content: `taşkın ${id}`,
      message_type: 'text',
      reply_to_message_id: null,
      created_at: new Date().toISOString(),
    },
  };
}

async function oneRun(engine, events) {
  const { startFakeService } = await import('../tests/fake-service/index.mjs');
  const service = await startFakeService({ seed: 'large' });
  const tokens = service.control.issueTokens('demo');
  const auth = { Authorization: `Bearer ${tokens.access_token}` };
  const conversations = await (await fetch(`${service.url}/api/v1/conversations`, { headers: auth })).json();
  const open = conversations.find((c) => c.kind === 'dm' && c.members.some((m) => m.username.startsWith('oyuncu')));
  const peer = open.members.find((m) => m.username.startsWith('oyuncu')).user_id;
  const demo = service.control.users().find((u) => u.username === 'demo');
  let app;
  try {
    app = await openApp(engine, service.url, tokens);
    const row = `[data-part="conversation-list"] [data-conversation-id="${open.id}"]`;
    await app.evaluate(waitForSelector, row);
    await app.evaluate((selector) => document.querySelector(selector).click(), row);
    await app.evaluate(waitForSelector, `[data-part="conversation"][data-conversation-id="${open.id}"] [data-message-id]`);
    while (!service.control.clients().some((c) => c.user_id === demo.id)) await sleep(50);
    await sleep(500);
    service.control.clearRequests();
    if (PROFILE) {
      await app.cdp('Profiler.enable');
      await app.cdp('Profiler.start');
    }
    const started = Date.now();
    for (let i = 0; i < events; i += 1) service.control.push('demo', created(`flood-${i}`, `stranger-${i}`, peer));
    service.control.push('demo', created('probe', open.id, peer));
    await app.evaluate(waitForSelector, '[data-message-id="probe"]');
    const shownMs = Date.now() - started;
    if (PROFILE) printProfile((await app.cdp('Profiler.stop')).profile, 'self time during the flood');
    // Confirmations go out in windows of a second; wait for the last one.
    await sleep(3000);
    const delivered = service.control.requests({}).filter((r) => r.path.endsWith('/delivered')).length;
    return { engine: app.engine, shownMs, delivered };
  } finally {
    await app?.close();
    await service.close();
  }
}

const argv = process.argv.slice(2);
const events = numberArg(argv, 'events', 3000);
const runs = numberArg(argv, 'runs', 3);
for await (const results of runsPerEngine(argv, runs, (engine) => oneRun(engine, events))) {
  console.log(`${results[0].engine}, ${events} message.created for conversations the user does not have; ${runs} runs; ${await loadLine()}`);
  console.log(`  flood start -> the open conversation's next message shown: ${medianRange(results.map((r) => r.shownMs))}`);
  console.log(`  "delivered" requests sent: ${results.map((r) => r.delivered).join(', ')}`);
}
