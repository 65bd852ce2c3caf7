#!/usr/bin/env node
/* global process, console, performance, document, window, setTimeout, PerformanceObserver */
// Prints what a service that answers a very long conversation list costs the home sidebar: the
// rows in the document once the list shows, the time from the page's start to the first row
// painted, and the longest main-thread task up to then; and what a very long friend list costs the
// friends dialog: the rows built when it opens and the longest task from the click until then; and
// what a server of very many members costs the right panel: the member rows built when the server
// opens and the longest task from the click until then. Over several runs (a fresh service and page
// each). A report, not a test: it fails only when it cannot measure.
//
//   npx vite build && node scripts/long-list-bench.mjs [--entries=20000] [--friends=2000] [--members=10000] [--runs=3] [--engine=chromium,host]

import { centreOf, loadLine, medianRange, numberArg, openApp, runsPerEngine, waitForSelector } from './benchSupport.mjs';

/**
 * In the page, once a row matching the selector shows: the rows there, when the first was painted
 * (from the page's start), and the longest task the named list of long tasks holds by then.
 */
function rowFigures([selector, tasksName]) {
  return new Promise((resolve, reject) => {
    const started = performance.now();
    const check = () => {
      const rows = document.querySelectorAll(selector).length;
      if (rows > 0) {
        const shownAt = performance.now();
        // Long tasks are reported after they end: the one that built the rows shows a moment later.
        window.setTimeout(() => {
          const tasks = window[tasksName] ?? [];
          resolve({ rows, shownAt, longest: tasks.length ? Math.max(...tasks) : 0 });
        }, 500);
      } else if (performance.now() - started > 60_000) reject(new Error(`no ${selector} after 60 s`));
      else window.requestAnimationFrame(check);
    };
    check();
  });
}

const CONVERSATION_ROWS = '[data-part="conversation-list"] [data-conversation-id]';
const FRIEND_ROWS = '[data-section="friends"] [data-part="person-row"]';

/** Installed before the page's own script: keeps the long tasks from the very start. */
const KEEP_LONG_TASKS = `window.__longTasks = [];
new PerformanceObserver((list) => window.__longTasks.push(...list.getEntries().map((e) => e.duration))).observe({ type: 'longtask', buffered: true });`;

function conversation(i, selfId) {
  const peer = { user_id: `peer-${i}`, username: `oyuncu${i}`, display_name: `Oyuncu ${i}`, avatar_url: null, presence: 'offline' };
  const self = { user_id: selfId, username: 'demo', display_name: 'Demo', avatar_url: null, presence: 'online' };
  return { id: `long-${i}`, kind: 'dm', title: null, members: [self, peer], unread_count: i % 7 === 0 ? 3 : 0, last_message_preview: `mesaj ${i}` };
}

async function oneRun(engine, entries) {
  const { startFakeService } = await import('../tests/fake-service/index.mjs');
  const service = await startFakeService({ seed: 'large' });
  const selfId = service.control.users().find((u) => u.username === 'demo').id;
  service.control.addFault({ path: '/api/v1/conversations', method: 'GET', status: 200, body: Array.from({ length: entries }, (_, i) => conversation(i, selfId)) });
  const tokens = service.control.issueTokens('demo');
  let app;
  try {
    app = await openApp(engine, service.url, tokens);
    await app.cdp('Page.enable', {});
    await app.cdp('Page.addScriptToEvaluateOnNewDocument', { source: KEEP_LONG_TASKS });
    await app.cdp('Page.reload', {});
    // The reload replaces the document under the first look; the next one sees the new page.
    let figures;
    for (let attempt = 0; !figures; attempt += 1) {
      figures = await app.evaluate(rowFigures, [CONVERSATION_ROWS, '__longTasks']).catch((error) => {
        if (attempt > 50) throw error;
        return new Promise((resolve) => setTimeout(() => resolve(undefined), 100));
      });
    }
    return { engine: app.engine, ...figures };
  } finally {
    await app?.close();
    await service.close();
  }
}

/** In the page: keeps the long tasks from now on. */
function keepLongTasksFromNow() {
  window.__friendTasks = [];
  new PerformanceObserver((list) => window.__friendTasks.push(...list.getEntries().map((e) => e.duration))).observe({ type: 'longtask' });
}

function friend(i) {
  return {
    id: `friendship-${i}`,
    peer_id: `peer-${i}`,
    peer_username: `oyuncu${i}`,
    peer_display_name: `Oyuncu ${i}`,
    peer_avatar_url: null,
    peer_presence: i % 3 === 0 ? 'online' : 'offline',
    status: 'accepted',
    incoming: false,
  };
}

async function friendsRun(engine, friends) {
  const { startFakeService } = await import('../tests/fake-service/index.mjs');
  const service = await startFakeService();
  service.control.addFault({ path: '/api/v1/friends', method: 'GET', status: 200, body: Array.from({ length: friends }, (_, i) => friend(i)) });
  let app;
  try {
    app = await openApp(engine, service.url, service.control.issueTokens('demo'));
    await app.evaluate(waitForSelector, '[data-part="friends-button"]');
    await app.evaluate(keepLongTasksFromNow);
    const box = await app.evaluate(centreOf, '[data-part="friends-button"]');
    for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) await app.mouse(type, box);
    return { engine: app.engine, ...(await app.evaluate(rowFigures, [FRIEND_ROWS, '__friendTasks'])) };
  } finally {
    await app?.close();
    await service.close();
  }
}

const MEMBER_ROWS = '[data-part="right-panel"] [data-member-id]';

function serverMember(i) {
  return { user_id: `member-${i}`, username: `uye${i}`, display_name: `Üye ${i}`, avatar_url: null, presence: i % 3 === 0 ? 'online' : 'offline' };
}

async function membersRun(engine, members) {
  const { startFakeService } = await import('../tests/fake-service/index.mjs');
  const service = await startFakeService();
  const detail = (id) => ({ id, name: 'Kalabalık Sunucu', channels: [], members: Array.from({ length: members }, (_, i) => serverMember(i)), roles: [] });
  let app;
  try {
    app = await openApp(engine, service.url, service.control.issueTokens('demo'));
    const serverId = await app.evaluate(
      (selector) => new Promise((resolve) => {
        const look = () => {
          const id = document.querySelector(selector)?.getAttribute('data-server-id');
          if (id) resolve(id);
          else window.requestAnimationFrame(look);
        };
        look();
      }),
      '[data-part="rail-server"] [data-server-id]',
    );
    service.control.addFault({ path: `/api/v1/servers/${serverId}`, method: 'GET', status: 200, body: detail(serverId) });
    await app.evaluate(keepLongTasksFromNow);
    const box = await app.evaluate(centreOf, `[data-server-id="${serverId}"]`);
    for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) await app.mouse(type, box);
    return { engine: app.engine, ...(await app.evaluate(rowFigures, [MEMBER_ROWS, '__friendTasks'])) };
  } finally {
    await app?.close();
    await service.close();
  }
}

const PALETTE_ROWS = '[data-part="palette-list"] [role="option"]';

async function paletteRun(engine, entries) {
  const { startFakeService } = await import('../tests/fake-service/index.mjs');
  const service = await startFakeService();
  const selfId = service.control.users().find((u) => u.username === 'demo').id;
  service.control.addFault({ path: '/api/v1/conversations', method: 'GET', status: 200, body: Array.from({ length: entries }, (_, i) => conversation(i, selfId)) });
  let app;
  try {
    app = await openApp(engine, service.url, service.control.issueTokens('demo'));
    await app.evaluate(waitForSelector, CONVERSATION_ROWS);
    await app.evaluate(keepLongTasksFromNow);
    const box = await app.evaluate(centreOf, '[data-part="rail-palette"]');
    for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) await app.mouse(type, box);
    return { engine: app.engine, ...(await app.evaluate(rowFigures, [PALETTE_ROWS, '__friendTasks'])) };
  } finally {
    await app?.close();
    await service.close();
  }
}

const argv = process.argv.slice(2);
const entries = numberArg(argv, 'entries', 20_000);
const runs = numberArg(argv, 'runs', 3);
for await (const results of runsPerEngine(argv, runs, (engine) => oneRun(engine, entries))) {
  console.log(`${results[0].engine}, a conversation list of ${entries} entries; ${runs} runs; ${await loadLine()}`);
  console.log(`  rows in the document when the list shows: ${results.map((r) => r.rows).join(', ')}`);
  console.log(`  page start -> first row painted: ${medianRange(results.map((r) => r.shownAt))}`);
  console.log(`  longest main-thread task until then: ${medianRange(results.map((r) => r.longest))}`);
}
const friends = numberArg(argv, 'friends', 2_000);
for await (const results of runsPerEngine(argv, runs, (engine) => friendsRun(engine, friends))) {
  console.log(`${results[0].engine}, a friend list of ${friends} entries; ${runs} runs; ${await loadLine()}`);
  console.log(`  friend rows built when the dialog opens: ${results.map((r) => r.rows).join(', ')}`);
  console.log(`  longest main-thread task from the click until then: ${medianRange(results.map((r) => r.longest))}`);
}
const members = numberArg(argv, 'members', 10_000);
for await (const results of runsPerEngine(argv, runs, (engine) => membersRun(engine, members))) {
  console.log(`${results[0].engine}, a server of ${members} members; ${runs} runs; ${await loadLine()}`);
  console.log(`  member rows built when the server opens: ${results.map((r) => r.rows).join(', ')}`);
  console.log(`  longest main-thread task from the click until then: ${medianRange(results.map((r) => r.longest))}`);
}
const paletteEntries = numberArg(argv, 'palette', 5_000);
for await (const results of runsPerEngine(argv, runs, (engine) => paletteRun(engine, paletteEntries))) {
  console.log(`${results[0].engine}, the quick search over ${paletteEntries} conversations; ${runs} runs; ${await loadLine()}`);
  console.log(`  entries built when it opens: ${results.map((r) => r.rows).join(', ')}`);
  console.log(`  longest main-thread task from the click until then: ${medianRange(results.map((r) => r.longest))}`);
}
