#!/usr/bin/env node
/* global process, console, window, PerformanceObserver, setTimeout, fetch */
// Prints what a burst of ordinary gateway events costs the page: presence changes of the people the
// user knows, messages in the open conversation and messages spread over the user's other
// conversations, each sent as fast as the service can. For each burst: the longest task the page ran
// while taking it in, the main thread's total busy time from the burst's first event until its last
// one is applied, and how long a click given just after the burst started waits for its frame. The
// burst's end is a message in the open conversation sent after it, which the page shows only once it
// has applied everything before it. Several runs, a fresh service and page each. A report, not a
// test: it fails only when it cannot measure.
//
//   npx vite build && node scripts/gateway-burst-bench.mjs [--events=5000,10000] [--runs=3] [--engine=chromium,host] [--profile]

import { loadLine, measureClick, medianRange, messageCreated, NO_OP_TARGET, openApp, printProfile, runsPerEngine, waitForSelector } from './benchSupport.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const PROFILE = process.argv.includes('--profile');
const STATUSES = ['online', 'idle', 'dnd', 'in_game', 'offline'];

const created = (id, conversationId, senderId) =>
  messageCreated(id, conversationId, senderId, { username: 'oyuncu', displayName: 'Oyuncu', content: 'yığın' });

/** In the page: starts collecting long tasks (the longest one is what a user feels as a freeze). */
function watchLongTasks() {
  window.__longest = 0;
  window.__longTasks?.disconnect();
  window.__longTasks = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.__longest = Math.max(window.__longest, entry.duration);
  });
  window.__longTasks.observe({ entryTypes: ['longtask'] });
}

/** In the page: the longest task since watchLongTasks, once the observer has had its entries. */
function longestTask() {
  return new Promise((resolve) => setTimeout(() => resolve(window.__longest), 100));
}

const taskSeconds = async (app) => (await app.cdp('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;

const BURSTS = {
  'presence.update of the people the user knows': ({ people }, i) => ({ type: 'presence.update', user_id: people[i % people.length], status: STATUSES[i % STATUSES.length] }),
  'message.created in the open conversation': ({ open, peer }, i, tag) => created(`${tag}-${i}`, open.id, peer),
  'message.created spread over the other conversations': ({ others }, i, tag) => {
    const conversation = others[i % others.length];
    return created(`${tag}-${i}`, conversation.id, conversation.members.find((m) => m.username !== 'demo').user_id);
  },
};

async function oneRun(engine, sizes) {
  const { startFakeService } = await import('../tests/fake-service/index.mjs');
  const service = await startFakeService({ seed: 'large' });
  const tokens = service.control.issueTokens('demo');
  const auth = { Authorization: `Bearer ${tokens.access_token}` };
  const conversations = await (await fetch(`${service.url}/api/v1/conversations`, { headers: auth })).json();
  const friends = await (await fetch(`${service.url}/api/v1/friends`, { headers: auth })).json();
  const demo = service.control.users().find((u) => u.username === 'demo');
  const open = conversations.find((c) => c.kind === 'dm' && c.members.some((m) => m.username.startsWith('oyuncu')));
  const peer = open.members.find((m) => m.user_id !== demo.id).user_id;
  const others = conversations.filter((c) => c.id !== open.id && c.members.some((m) => m.user_id !== demo.id));
  const people = [...new Set([...friends.map((f) => f.peer_id), ...conversations.flatMap((c) => c.members.map((m) => m.user_id))])].filter((id) => id !== demo.id);
  const world = { open, peer, others, people };
  let app;
  const results = [];
  try {
    app = await openApp(engine, service.url, tokens);
    await app.cdp('Performance.enable');
    if (PROFILE) await app.cdp('Profiler.enable');
    const row = `[data-part="conversation-list"] [data-conversation-id="${open.id}"]`;
    await app.evaluate(waitForSelector, row);
    while (!service.control.clients().some((c) => c.user_id === demo.id)) await sleep(50);
    await measureClick(app, row, `[data-part="conversation"][data-conversation-id="${open.id}"] [data-message-id]`);
    await sleep(1000);
    let round = 0;
    for (const [name, make] of Object.entries(BURSTS)) {
      for (const size of sizes) {
        round += 1;
        const tag = `b${round}`;
        await app.evaluate(watchLongTasks);
        if (PROFILE) await app.cdp('Profiler.start');
        const busyBefore = await taskSeconds(app);
        const started = Date.now();
        for (let i = 0; i < size; i += 1) service.control.push('demo', make(world, i, tag));
        service.control.push('demo', created(`${tag}-end`, open.id, peer));
        // A click as the burst comes in: the time from the input to the frame after it.
        await sleep(30);
        const click = await measureClick(app, NO_OP_TARGET, null, 0);
        await app.evaluate(waitForSelector, `[data-message-id="${tag}-end"]`);
        const appliedMs = Date.now() - started;
        const busyMs = ((await taskSeconds(app)) - busyBefore) * 1000;
        if (PROFILE) printProfile((await app.cdp('Profiler.stop')).profile, `${engine}, ${size} ${name}: self time`);
        results.push({ key: `${size} ${name}`, longest: await app.evaluate(longestTask), busyMs, clickMs: click.latency, appliedMs });
        // Confirmations, reads and list refreshes of the burst go before the next one.
        await sleep(2500);
      }
    }
    return { engine: app.engine, results };
  } finally {
    await app?.close();
    await service.close();
  }
}

const argv = process.argv.slice(2);
const sizes = (argv.find((a) => a.startsWith('--events='))?.slice('--events='.length) ?? '5000,10000').split(',').map(Number);
const runs = Number(argv.find((a) => a.startsWith('--runs='))?.slice('--runs='.length) ?? 3);
for await (const perRun of runsPerEngine(argv, runs, (engine) => oneRun(engine, sizes))) {
  console.log(`${perRun[0].engine}; ${runs} runs; ${await loadLine()}`);
  for (const { key } of perRun[0].results) {
    const of = (field) => perRun.map((run) => run.results.find((r) => r.key === key)[field]);
    console.log(`  ${key}:`);
    console.log(`    longest task ${medianRange(of('longest'))} (0: none over 50 ms); main thread busy ${medianRange(of('busyMs'))}`);
    console.log(`    click -> its frame ${medianRange(of('clickMs'))}; burst start -> last event applied ${medianRange(of('appliedMs'))}`);
  }
}
