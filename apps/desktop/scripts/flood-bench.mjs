#!/usr/bin/env node
/* global process, console, document, setTimeout, fetch */
// Prints what a broken or hostile service costs the open conversation when it sends a flood of
// "message.created" for conversations the user does not have. First the first switch to a
// conversation, clicked as soon as the page shows the flood's first notice, timed from the click to
// the frame that shows its messages (goal at most 1 s after 10,000 events), with how many of the
// flood's messages the page had taken in by then; then, with that conversation open, a second flood
// as large: the time from its start until the open conversation's next message shows, and how many
// "delivered" confirmations the page sent. Several runs, a fresh service and page each. A report, not a test: it fails
// only when it cannot measure.
//
//   npx vite build && node scripts/flood-bench.mjs [--events=3000] [--runs=3] [--engine=chromium,host] [--profile]

import { loadLine, measureClick, medianRange, messageCreated, numberArg, openApp, printProfile, runsPerEngine, waitForSelector } from './benchSupport.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const PROFILE = process.argv.includes('--profile');

const created = (id, conversationId, senderId) =>
  messageCreated(id, conversationId, senderId, { username: 'yabanci', displayName: 'Yabancı', content: 'taşkın' });

/** In the page: the number of the flood message whose notice shows (-1 before any). */
function noticeNumber(prefix) {
  const id = document.querySelector(`[data-notice-id^="${prefix}"]`)?.getAttribute('data-notice-id');
  return id ? Number(id.slice(prefix.length)) : -1;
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
  const flood = (prefix) => {
    for (let i = 0; i < events; i += 1) service.control.push('demo', created(`${prefix}${i}`, `stranger-${prefix}${i}`, peer));
  };
  const profile = async (title) => {
    if (PROFILE) printProfile((await app.cdp('Profiler.stop')).profile, title);
  };
  let app;
  try {
    app = await openApp(engine, service.url, tokens);
    if (PROFILE) await app.cdp('Profiler.enable');
    const row = `[data-part="conversation-list"] [data-conversation-id="${open.id}"]`;
    const shownMessages = `[data-part="conversation"][data-conversation-id="${open.id}"] [data-message-id]`;
    await app.evaluate(waitForSelector, row);
    while (!service.control.clients().some((c) => c.user_id === demo.id)) await sleep(50);
    await sleep(500);

    // The first switch, to a conversation nobody opened yet, clicked once the page shows the
    // flood's first notice: the flood still comes in behind it.
    if (PROFILE) await app.cdp('Profiler.start');
    flood('first-flood-');
    await app.evaluate(waitForSelector, '[data-notice-id^="first-flood-"]');
    const takenAtClick = await app.evaluate(noticeNumber, 'first-flood-');
    const switched = await measureClick(app, row, shownMessages);
    const takenAtShown = await app.evaluate(noticeNumber, 'first-flood-');
    await profile('self time from the first flood to the switch shown');
    // The rest of the flood and its confirmations go first.
    service.control.push('demo', created('settled', open.id, peer));
    await app.evaluate(waitForSelector, '[data-message-id="settled"]');
    await sleep(3000);
    service.control.clearRequests();

    if (PROFILE) await app.cdp('Profiler.start');
    const started = Date.now();
    flood('flood-');
    service.control.push('demo', created('probe', open.id, peer));
    await app.evaluate(waitForSelector, '[data-message-id="probe"]');
    const shownMs = Date.now() - started;
    await profile('self time during the flood');
    // Confirmations go out in windows of a second; wait for the last one.
    await sleep(3000);
    const delivered = service.control.requests({}).filter((r) => r.path.endsWith('/delivered')).length;
    return { engine: app.engine, shownMs, switchMs: switched.latency, taken: `${takenAtClick + 1}–${takenAtShown + 1}`, delivered };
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
  console.log(`  the first switch to a conversation, clicked as the flood comes in, click -> its messages shown: ${medianRange(results.map((r) => r.switchMs))} (goal at most 1000 ms after 10,000 events)`);
  console.log(`    the flood's messages taken in by the page at the click and when the switch showed: ${results.map((r) => r.taken).join(', ')}`);
  console.log(`  then with it open, flood start -> the open conversation's next message shown: ${medianRange(results.map((r) => r.shownMs))}`);
  console.log(`  "delivered" requests sent: ${results.map((r) => r.delivered).join(', ')}`);
}
