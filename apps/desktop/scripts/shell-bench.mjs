#!/usr/bin/env node
/* global process, console, performance, MessageChannel, PerformanceObserver, setTimeout, window, fetch, document */
// Prints, against the fake service's large account, what a switch between two conversations that
// hold 200 messages each costs: the click's own work on the main thread (its task and the frame
// after it) and the time from the click to the end of the frame that shows the other conversation's
// last row, each beside the floor of a click that changes nothing; then the longest main-thread task
// while 200 "message.created" per second arrive for 5 s into the open conversation. Each engine is
// measured in several runs (a fresh service and app each); the ranges are over the runs. A report,
// not a test: it fails only when it cannot measure.
//
//   npx vite build && node scripts/shell-bench.mjs [switches] [--runs=3] [--engine=chromium,host] [--profile]
//   (the host engine runs TOMIZA_DESKTOP_BIN, whose build embeds its own interface)

import { enginesFromArgs, loadLine, measureClick, NO_OP_TARGET, numberArg, openApp, printProfile, rangeLine, requireDist, summary, waitForSelector } from './benchSupport.mjs';

const HELD = 200;
const BURST = { perSecond: 200, seconds: 5 };
const GOALS = { switchP95Ms: 16, frameMs: 16, longestTaskMs: 50 };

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

const rowOf = (id) => `[data-part="conversation-list"] [data-conversation-id="${id}"]`;
const lastRowOf = (id, messageId) => `[data-part="conversation"][data-conversation-id="${id}"] [data-message-id="${messageId}"]`;

async function oneRun(engine, switches) {
  const { startFakeService } = await import('../tests/fake-service/index.mjs');
  const service = await startFakeService({ seed: 'large' });
  const tokens = service.control.issueTokens('demo');
  const auth = { Authorization: `Bearer ${tokens.access_token}` };
  const conversations = await (await fetch(`${service.url}/api/v1/conversations`, { headers: auth })).json();
  const [a, b] = conversations.filter((c) => c.kind === 'dm' && c.members.some((m) => m.username.startsWith('oyuncu')));
  const peer = (c) => c.members.find((m) => m.username.startsWith('oyuncu')).user_id;
  let app;
  try {
    app = await openApp(engine, service.url, tokens);
    await app.evaluate(waitForSelector, rowOf(b.id));
    const demo = service.control.users().find((u) => u.username === 'demo');
    while (!service.control.clients().some((c) => c.user_id === demo.id)) await sleep(50);

    // Both conversations opened once (the service hands out the newest 60), then filled to the
    // store's 200 through the gateway, as a long evening would. Later openings keep asking the
    // service for the newest page; its answer is held back so that the switches show the 200.
    let serial = 0;
    const last = new Map();
    for (const c of [a, b]) {
      await measureClick(app, rowOf(c.id), `[data-part="conversation"][data-conversation-id="${c.id}"] [data-message-id]`);
      for (let i = 0; i < HELD - 60; i += 1) service.control.push('demo', liveMessage(c.id, peer(c), (serial += 1)));
      last.set(c.id, `bench-${c.id}-${serial}`);
      await app.evaluate(waitForSelector, lastRowOf(c.id, last.get(c.id)));
    }
    service.control.addFault({ path: '/api/v1/conversations/:id/messages', method: 'GET', delay_ms: 600_000 });
    await sleep(500);

    const floor = [];
    for (let i = 0; i < 10; i += 1) floor.push(await measureClick(app, NO_OP_TARGET, null));
    if (PROFILE) {
      await app.cdp('Profiler.enable');
      await app.cdp('Profiler.start');
    }
    const switched = [];
    for (let i = 0; i <= switches; i += 1) {
      const target = i % 2 === 0 ? a : b;
      const result = await measureClick(app, rowOf(target.id), lastRowOf(target.id, last.get(target.id)));
      if (i > 0) switched.push(result);
      // The rows above the first screen may be built in idle moments after the switch.
      await sleep(150);
    }
    if (PROFILE) printProfile((await app.cdp('Profiler.stop')).profile, 'self time during the switches');
    await sleep(1000);
    const open = switches % 2 === 0 ? a : b;
    const rendered = await app.evaluate((id) => document.querySelectorAll(`[data-conversation-id="${id}"] [data-message-id]`).length, open.id);

    // The burst, into the open conversation.
    await app.evaluate(watchMainThread);
    const started = Date.now();
    const total = BURST.perSecond * BURST.seconds;
    for (let sent = 0; sent < total; ) {
      const due = Math.min(total, Math.floor(((Date.now() - started) / 1000) * BURST.perSecond));
      for (; sent < due; sent += 1) service.control.push('demo', liveMessage(open.id, peer(open), (serial += 1)));
      await sleep(5);
    }
    await sleep(300);
    const watch = await app.evaluate(() => window.__stopWatch());
    // Chromium reports tasks of 50 ms and more itself; below that, the ping's worst wait stands for
    // the longest task (on a busy machine it also counts time the renderer was not scheduled at all).
    const longest = watch.longTasks > 0 ? watch.longestLongTask : watch.worstPing;
    return {
      engine: app.engine,
      rendered,
      floorWork: summary(floor.map((r) => r.work)),
      floorLatency: summary(floor.map((r) => r.latency)),
      floorGap: summary(floor.map((r) => r.worstFrameGap)),
      work: summary(switched.map((r) => r.work)),
      task: summary(switched.map((r) => r.task)),
      frame: summary(switched.map((r) => r.frame)),
      latency: summary(switched.map((r) => r.latency)),
      gap: summary(switched.map((r) => r.worstFrameGap)),
      firstFrame: switched.filter((r) => r.shownAtFirstFrame).length,
      count: switched.length,
      longest,
      longTasks: watch.longTasks,
    };
  } finally {
    await app?.close();
    await service.close();
  }
}

function verdict(value, goal) {
  return value <= goal ? 'within' : 'OVER';
}

async function report(engine, switches, runs) {
  const results = [];
  for (let run = 0; run < runs; run += 1) results.push(await oneRun(engine, switches));
  const worstP95 = Math.max(...results.map((r) => r.work.p95));
  console.log(`${results[0].engine}, large account (20 conversations of 200 messages, 5 servers, 50 friends); ${runs} runs of ${switches} switches; ${await loadLine()}`);
  console.log(`  switching between two conversations holding ${HELD} messages each (${results.map((r) => r.rendered).join(', ')} rows in the document after the switches)`);
  console.log(`    the click's work (its task + the frame after): ${rangeLine(results.map((r) => r.work))} (goal p95 ≤ ${GOALS.switchP95Ms} ms: ${verdict(worstP95, GOALS.switchP95Ms)})`);
  console.log(`      of which its task:                          ${rangeLine(results.map((r) => r.task))}`);
  console.log(`      of which the frame after it:                ${rangeLine(results.map((r) => r.frame))}`);
  console.log(`      a click that changes nothing:               ${rangeLine(results.map((r) => r.floorWork))}`);
  console.log(`    click -> end of the frame showing the last row: ${rangeLine(results.map((r) => r.latency))}`);
  console.log(`      a click that changes nothing:               ${rangeLine(results.map((r) => r.floorLatency))}`);
  console.log(`    longest gap between frames in the 300 ms after: ${rangeLine(results.map((r) => r.gap))} (no-op ${rangeLine(results.map((r) => r.floorGap))})`);
  console.log(`    shown in the first frame after the click: ${results.map((r) => `${r.firstFrame}/${r.count}`).join(', ')}`);
  for (const [i, r] of results.entries()) console.log(`    run ${i + 1} work: ${r.work.samples.map((ms) => ms.toFixed(1)).join(', ')}`);
  const longest = results.map((r) => r.longest);
  console.log(`  ${BURST.perSecond} message.created per second for ${BURST.seconds} s into the open conversation`);
  console.log(
    `    longest main-thread task: ${longest.map((ms) => ms.toFixed(1)).join(', ')} ms (tasks over 50 ms: ${results.map((r) => r.longTasks).join(', ')}; goal < ${GOALS.longestTaskMs} ms: ${verdict(Math.max(...longest), GOALS.longestTaskMs - 0.001)})`,
  );
}

const argv = process.argv.slice(2);
const engines = enginesFromArgs(argv);
if (engines.includes('chromium')) requireDist();
const switches = Number(argv.find((a) => /^\d+$/.test(a))) || 30;
for (const engine of engines) await report(engine, switches, numberArg(argv, 'runs', 3));
