#!/usr/bin/env node
/* global process, console, performance, document, requestAnimationFrame, MessageChannel, PerformanceObserver, setTimeout, window, fetch */
// Prints, in Chromium against the fake service's large account, how long the signed-in app takes to
// switch between two conversations that hold 200 messages each (click to the other conversation's
// rows painted; median and p95), and the longest main-thread task while 200 "message.created" per
// second arrive for 5 s into the open conversation. A report, not a test: it fails only when it
// cannot measure.
//
//   npx vite build && node scripts/shell-bench.mjs [switches] [--profile]

import { launchChromium, median, percentile, printProfile, requireDist, serveDist, signedInContext } from './benchSupport.mjs';

const HELD = 200;
const BURST = { perSecond: 200, seconds: 5 };
const GOALS = { switchP95Ms: 16, longestTaskMs: 50 };
/** In the page: clicks a conversation row and answers the time until the next frame shows its rows. */
function switchAndTime(conversationId) {
  return new Promise((resolve, reject) => {
    const row = document.querySelector(`[data-part="conversation-list"] [data-conversation-id="${conversationId}"]`);
    if (!row) return reject(new Error(`no row for ${conversationId}`));
    const shown = () => document.querySelector(`[data-part="conversation"][data-conversation-id="${conversationId}"] [data-message-id]`);
    const start = performance.now();
    const check = () => {
      if (shown()) requestAnimationFrame(() => resolve(performance.now() - start));
      else if (performance.now() - start > 10_000) reject(new Error(`${conversationId} not shown after 10 s`));
      else requestAnimationFrame(check);
    };
    row.click();
    requestAnimationFrame(check);
  });
}

/** In the page: starts watching the main thread; `window.__stopWatch()` answers the longest block. */
function watchMainThread() {
  const long = [];
  const observer = new PerformanceObserver((list) => long.push(...list.getEntries().map((e) => e.duration)));
  observer.observe({ type: 'longtask', buffered: false });
  // A ping through a message channel waits behind whatever task runs: its delay is that task's rest.
  let worst = 0;
  let running = true;
  const channel = new MessageChannel();
  let sent = performance.now();
  channel.port1.onmessage = () => {
    const now = performance.now();
    worst = Math.max(worst, now - sent);
    if (!running) return;
    sent = now;
    channel.port2.postMessage(0);
  };
  channel.port2.postMessage(0);
  window.__stopWatch = () => {
    running = false;
    observer.disconnect();
    return { longTasks: long.length, longestLongTask: long.length ? Math.max(...long) : 0, worstPing: worst };
  };
}

const PROFILE = process.argv.includes('--profile');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function liveMessage(conversationId, senderId, serial) {
  return {
    type: 'message.created',
    message: {
      id: `bench-${conversationId}-${serial}`,
      conversation_id: conversationId,
      sender_id: senderId,
      sender_username: 'oyuncu01',
      sender_display_name: 'Oyuncu 1',
      content: `Canlı mesaj ${serial}: ses kanalına geçiyoruz, hazır olun!`,
      message_type: 'text',
      reply_to_message_id: null,
      created_at: new Date().toISOString(),
    },
  };
}

async function measure(switches) {
  const { startFakeService } = await import('../tests/fake-service/index.mjs');
  const service = await startFakeService({ seed: 'large' });
  const tokens = service.control.issueTokens('demo');
  const auth = { Authorization: `Bearer ${tokens.access_token}` };
  const conversations = await (await fetch(`${service.url}/api/v1/conversations`, { headers: auth })).json();
  const [a, b] = conversations.filter((c) => c.kind === 'dm' && c.members.some((m) => m.username.startsWith('oyuncu')));
  const peer = (c) => c.members.find((m) => m.username.startsWith('oyuncu')).user_id;
  const server = await serveDist();
  const appUrl = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium();
  const samples = [];
  let watch;
  try {
    const context = await signedInContext(browser, appUrl, service.url, tokens);
    const page = await context.newPage();
    await page.goto(appUrl);
    await page.waitForSelector(`[data-part="conversation-list"] [data-conversation-id="${b.id}"]`, { timeout: 30_000 });
    const demo = service.control.users().find((u) => u.username === 'demo');
    while (!service.control.clients().some((c) => c.user_id === demo.id)) await sleep(50);

    // Both conversations opened once (the service hands out the newest 60), then filled to the
    // store's 200 through the gateway, as a long evening would. Later openings keep asking the
    // service for the newest page; its answer is held back so that the switches show the 200.
    let serial = 0;
    for (const c of [a, b]) {
      await page.evaluate(switchAndTime, c.id);
      await page.waitForFunction((id) => document.querySelectorAll(`[data-conversation-id="${id}"] [data-message-id]`).length > 0, c.id);
      for (let i = 0; i < HELD - 60; i += 1) service.control.push('demo', liveMessage(c.id, peer(c), (serial += 1)));
    }
    service.control.addFault({ path: '/api/v1/conversations/:id/messages', method: 'GET', delay_ms: 600_000 });
    await sleep(500);
    const cdp = PROFILE ? await context.newCDPSession(page) : null;
    const startProfile = async () => {
      if (!cdp) return;
      await cdp.send('Profiler.enable');
      await cdp.send('Profiler.start');
    };
    const stopProfile = async (title) => cdp && printProfile((await cdp.send('Profiler.stop')).profile, `self time during ${title}`);
    await startProfile();
    for (let i = 0; i <= switches; i += 1) {
      const ms = await page.evaluate(switchAndTime, i % 2 === 0 ? a.id : b.id);
      if (i > 0) samples.push(ms);
    }
    await stopProfile('the switches');
    // The rows above the first screen are built in idle moments after the switch.
    await sleep(1000);
    const heldA = await page.evaluate((id) => document.querySelectorAll(`[data-conversation-id="${id}"] [data-message-id]`).length, samples.length % 2 === 0 ? a.id : b.id);

    // The burst, into the open conversation.
    const open = switches % 2 === 0 ? a : b;
    await page.evaluate(watchMainThread);
    await startProfile();
    const started = Date.now();
    const total = BURST.perSecond * BURST.seconds;
    for (let sent = 0; sent < total; ) {
      const due = Math.min(total, Math.floor(((Date.now() - started) / 1000) * BURST.perSecond));
      for (; sent < due; sent += 1) service.control.push('demo', liveMessage(open.id, peer(open), (serial += 1)));
      await sleep(5);
    }
    await sleep(300);
    watch = await page.evaluate(() => window.__stopWatch());
    await stopProfile('the burst');
    watch.rendered = heldA;
    await context.close();
  } finally {
    await browser.close();
    server.close();
    await service.close();
  }
  const sorted = [...samples].sort((x, y) => x - y);
  const p95 = percentile(sorted, 95);
  // Chromium reports tasks of 50 ms and more itself; below that, the ping's worst wait stands for the
  // longest task (on a busy machine it also counts time the renderer was not scheduled at all).
  const longest = watch.longTasks > 0 ? watch.longestLongTask : watch.worstPing;
  console.log(`Chromium, large account (20 conversations of 200 messages, 5 servers, 50 friends)`);
  console.log(`  switching between two conversations holding ${HELD} messages each (${watch.rendered} rows in the document), ${switches} switches`);
  console.log(`    click -> other conversation painted: median ${median(sorted).toFixed(1)} ms, p95 ${p95.toFixed(1)} ms (goal p95 ≤ ${GOALS.switchP95Ms} ms: ${p95 <= GOALS.switchP95Ms ? 'within' : 'OVER'})`);
  console.log(`    runs: ${samples.map((ms) => ms.toFixed(1)).join(', ')}`);
  console.log(`  ${BURST.perSecond} message.created per second for ${BURST.seconds} s into the open conversation`);
  console.log(
    `    longest main-thread task: ${longest.toFixed(1)} ms (tasks over 50 ms: ${watch.longTasks}; worst ping wait ${watch.worstPing.toFixed(1)} ms; goal < ${GOALS.longestTaskMs} ms: ${longest < GOALS.longestTaskMs ? 'within' : 'OVER'})`,
  );
}

requireDist();
await measure(Number(process.argv.find((a) => /^\d+$/.test(a))) || 30);
