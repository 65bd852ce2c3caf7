// A long evening in fast motion: both apps signed in on the large account at once, side by side,
// while peers send ~3 messages a second into 8 conversations through the service's REST API and
// each app switches to another of those conversations every 3 seconds. Every interval prints, per
// app, the messages received so far, the JS heap in use, the DOM's node count and the renderer's
// resident memory (RSS, and its PSS); at the end, the renderer's growth per 1,000 messages received
// after the warm-up, from a straight line fitted through the samples. A report, not a test: it
// fails only when it cannot measure.
//
// With --idle, a day at the desk instead: both apps signed in, a server and a few conversations
// opened once, then nothing but what runs by itself (the gateway's pings, the host's telemetry, the
// update checks) and friends coming online and going offline (one every --presence seconds, 0 for
// none). Every interval prints the JS heap, the DOM's nodes and listeners (as the engine counts
// them: removed ones not yet collected included) and the renderer's resident memory split into
// anonymous and file pages; at the end, the growth per 10 minutes after the warm-up, and the live
// JS heap, nodes and listeners after a full collection, so the page's own growth is told from
// garbage the engine has not collected yet. --snapshots adds a heap snapshot at both
// ends and prints the classes that grew; taking one leaves the host's renderer about 60 MB more
// resident (its allocator keeps what the snapshot needed), so the memory figures come from a run
// without it.
//
//   node bench/soak.mjs [--minutes=6] [--interval=60] [--warmup=5] [--kinds=tomiza,chromium]
//                       [--rate=3] [--switch=3]          (from apps/desktop/native)
//   the full figure: --minutes=30 --interval=300
//   idle: node bench/soak.mjs --idle [--minutes=20] [--interval=60] [--warmup=5] [--presence=10] [--snapshots]
//
// Goal: renderer RSS growth under 2 MB per 1,000 messages received after the first 5 minutes.

import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { DEMO_PASSWORD, DEMO_USERNAME, startFakeService } from '../../tests/fake-service/index.mjs';
import { KINDS, LABEL, launch, pointAtService, requireInputs, runNote, serveInterface, signIn } from './lib/apps.mjs';
import { sleep } from './lib/devtools.mjs';
import { domCounters, heapGrowth, heapSummary, liveHeapBytes } from './lib/heap.mjs';
import { processRole, processTree } from './lib/procfs.mjs';
import { loadAverage, medianAndRange } from './lib/stats.mjs';

function flag(name, fallback) {
  const given = process.argv.find((a) => a.startsWith(`--${name}=`));
  return given ? given.slice(name.length + 3) : fallback;
}

const IDLE = process.argv.includes('--idle');
const SNAPSHOTS = process.argv.includes('--snapshots');
const MINUTES = Number(flag('minutes', IDLE ? 20 : 6));
const INTERVAL_S = Number(flag('interval', 60));
const WARMUP_MIN = Number(flag('warmup', Math.min(5, MINUTES / 2)));
const WINDOW_MIN = 10;
const PRESENCE_S = Number(flag('presence', 10));
const RATE = Number(flag('rate', 3));
const SWITCH_S = Number(flag('switch', 3));
const CONVERSATIONS = 8;
const GOAL_MB_PER_1000 = 2;
const kinds = flag('kinds', KINDS.join(',')).split(',');

/** kB of a /proc status or smaps_rollup field, 0 when the process is gone. */
function procKb(path, field) {
  try {
    return Number(readFileSync(path, 'utf8').match(new RegExp(`^${field}:\\s+(\\d+) kB`, 'm'))?.[1] ?? 0);
  } catch {
    return 0;
  }
}

/** The renderers of an app's tree (Chromium in app mode may keep a spare one; each is counted). */
function rendererMemory(app) {
  const renderers = processTree(app.pid).filter((pid) => processRole(pid) === 'renderer');
  const sum = (file, field) => renderers.reduce((total, pid) => total + procKb(`/proc/${pid}/${file}`, field), 0);
  return {
    rssKb: sum('status', 'VmRSS'),
    // Anonymous pages are the heaps (V8's, the allocator's, the raster's); file pages are code,
    // fonts and data mapped from disk, which the kernel may drop and read again.
    anonKb: sum('status', 'RssAnon'),
    fileKb: sum('status', 'RssFile'),
    pssKb: sum('smaps_rollup', 'Pss'),
    count: renderers.length,
  };
}

const PAGE_FIGURES = `(() => ({
  nodes: document.getElementsByTagName('*').length,
  received: window.__soakReceived?.() ?? 0,
}))()`;

async function sample(app, started) {
  const heap = await app.page.send('Runtime.getHeapUsage');
  const page = await app.page.evaluate(PAGE_FIGURES);
  return { minute: (performance.now() - started) / 60_000, heapMb: heap.usedSize / 2 ** 20, ...page, ...rendererMemory(app) };
}

/** Slope of y over x by least squares. */
function slope(points) {
  const n = points.length;
  if (n < 2) return NaN;
  const mx = points.reduce((s, p) => s + p.x, 0) / n;
  const my = points.reduce((s, p) => s + p.y, 0) / n;
  const sxx = points.reduce((s, p) => s + (p.x - mx) ** 2, 0);
  const sxy = points.reduce((s, p) => s + (p.x - mx) * (p.y - my), 0);
  return sxx ? sxy / sxx : NaN;
}

// The messages a page has received: each text carries its serial and the service hands them over in
// order, so the highest serial shown (in the list's previews or the open conversation) is the count.
const COUNTER = `(() => {
  if (window.__soakReceived) return true;
  let highest = 0;
  const look = () => {
    for (const el of document.querySelectorAll('[data-part="conversation-list"] [data-conversation-id], [data-part="message-list"] [data-part="message-text"]')) {
      const found = /soak #(\\d+)/.exec(el.textContent || '');
      if (found) highest = Math.max(highest, Number(found[1]));
    }
  };
  setInterval(look, 1000);
  window.__soakReceived = () => (look(), highest);
  return true;
})()`;

requireInputs();
const loadBefore = loadAverage();
const site = await serveInterface();
const service = await startFakeService({ port: 0, seed: 'large' });
const apps = [];
// Stopped early (Ctrl+C), the apps and their X servers still go.
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.once(signal, async () => {
    for (const app of apps) await app.close().catch(() => undefined);
    process.exit(130);
  });
}

// A peer's message; its access token lasts a quarter of an hour, so a refused one is renewed.
async function send(peer, serial) {
  for (let attempt = 0; attempt < 2; attempt += 1) {
    const answer = await fetch(`${service.url}/api/v1/conversations/${peer.id}/messages`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${peer.token}`, 'Content-Type': 'application/json' },
      body: JSON.stringify({ content: `soak #${serial}: ses kanalına geçiyoruz, hazır olun!`, message_type: 'text' }),
    }).catch(() => null);
    if (answer?.status !== 401) return;
    peer.token = service.control.issueTokens(peer.peer).access_token;
  }
}

/** The demo user's direct conversations with players, each with its peer's token. */
async function directConversations() {
  const demoToken = service.control.issueTokens(DEMO_USERNAME).access_token;
  const list = await (await fetch(`${service.url}/api/v1/conversations`, { headers: { Authorization: `Bearer ${demoToken}` } })).json();
  const chosen = list
    .filter((c) => c.kind === 'dm' && c.members.some((m) => m.username !== DEMO_USERNAME))
    .slice(0, CONVERSATIONS)
    .map((c) => {
      const peer = c.members.find((m) => m.username !== DEMO_USERNAME);
      return { id: c.id, peer: peer.username, token: service.control.issueTokens(peer.username).access_token };
    });
  if (chosen.length < CONVERSATIONS) throw new Error(`the large seed has only ${chosen.length} direct conversations`);
  return chosen;
}

/** Until every app's gateway is connected, so nothing the service sends is missed. */
async function gatewaysConnected() {
  const demoId = service.control.users().find((u) => u.username === DEMO_USERNAME).id;
  const deadline = Date.now() + 30_000;
  while (service.control.clients().filter((c) => c.user_id === demoId).length < apps.length && Date.now() < deadline) await sleep(100);
}

/**
 * Starts each app signed in on the demo account, waits until it lists the given conversation, readies
 * it, and answers once every gateway is connected, so nothing measured starts before both are there.
 */
async function startSignedIn(listed, ready) {
  for (const kind of kinds) {
    const app = await launch(kind, { interfaceUrl: site.url });
    apps.push(app);
    await pointAtService(app, service.url);
    await signIn(app, DEMO_USERNAME, DEMO_PASSWORD);
    await app.page.waitFor(`document.querySelector('[data-part="conversation-list"] [data-conversation-id="${listed.id}"]')`, 30_000);
    await ready(app);
  }
  await gatewaysConnected();
}

async function busySoak() {
  // The conversations: the demo user's direct ones with players, each written to by its peer.
  const chosen = await directConversations();

  await startSignedIn(chosen[0], (app) => app.page.evaluate(COUNTER));

  console.log(`soak: ${kinds.map((k) => LABEL[k]).join(' and ')} side by side; ${RATE} messages/s into ${CONVERSATIONS} conversations, a switch every ${SWITCH_S} s; ${MINUTES} min, a sample every ${INTERVAL_S} s; load average before: ${loadBefore}`);
  const header = ['min', 'sent', ...apps.flatMap((a) => [`${a.kind}:recv`, 'heap MB', 'DOM', 'rend RSS MB', 'rend PSS MB'])];
  console.log(header.join('\t'));

  const started = performance.now();
  const end = started + MINUTES * 60_000;
  let sent = 0;
  let switches = 0;
  let nextSwitch = started + SWITCH_S * 1000;
  let nextSample = started;
  const samples = apps.map(() => []);
  const sending = [];
  while (performance.now() < end) {
    const now = performance.now();
    if (now >= nextSample) {
      nextSample += INTERVAL_S * 1000;
      const row = [((now - started) / 60_000).toFixed(1), sent];
      for (const [i, app] of apps.entries()) {
        const s = await sample(app, started);
        samples[i].push(s);
        row.push(s.received, s.heapMb.toFixed(1), s.nodes, (s.rssKb / 1024).toFixed(1), (s.pssKb / 1024).toFixed(1));
      }
      console.log(row.join('\t'));
    }
    const due = Math.floor(((now - started) / 1000) * RATE);
    for (; sent < due; ) {
      const target = chosen[sent % CONVERSATIONS];
      sent += 1;
      sending.push(send(target, sent));
    }
    if (now >= nextSwitch) {
      nextSwitch += SWITCH_S * 1000;
      switches += 1;
      const target = chosen[switches % CONVERSATIONS];
      await Promise.all(apps.map((app) => app.page.click(`[data-part="conversation-list"] [data-conversation-id="${target.id}"]`).catch(() => undefined)));
    }
    if (sending.length > 100) await Promise.all(sending.splice(0));
    await sleep(50);
  }
  await Promise.all(sending);
  // The end of the run is a sample too.
  const row = [MINUTES.toFixed(1), sent];
  for (const [i, app] of apps.entries()) {
    const s = await sample(app, started);
    samples[i].push(s);
    row.push(s.received, s.heapMb.toFixed(1), s.nodes, (s.rssKb / 1024).toFixed(1), (s.pssKb / 1024).toFixed(1));
  }
  console.log(row.join('\t'));

  console.log(`after the first ${WARMUP_MIN} min (load average now: ${loadAverage()}):`);
  for (const [i, app] of apps.entries()) {
    const after = samples[i].filter((s) => s.minute >= WARMUP_MIN - 1e-9);
    const first = samples[i][0];
    const last = samples[i].at(-1);
    const perThousand = slope(after.map((s) => ({ x: s.received / 1000, y: s.rssKb / 1024 })));
    const pssPerThousand = slope(after.map((s) => ({ x: s.received / 1000, y: s.pssKb / 1024 })));
    const verdict = Number.isNaN(perThousand) ? 'too few samples' : perThousand < GOAL_MB_PER_1000 ? 'within' : 'OVER';
    console.log(
      `  ${LABEL[app.kind]}: ${last.received} messages received; heap ${first.heapMb.toFixed(1)} -> ${last.heapMb.toFixed(1)} MB, DOM ${first.nodes} -> ${last.nodes}, renderer RSS ${(first.rssKb / 1024).toFixed(0)} -> ${(last.rssKb / 1024).toFixed(0)} MB; ` +
        `renderer growth ${perThousand.toFixed(2)} MB RSS (${pssPerThousand.toFixed(2)} MB PSS) per 1,000 messages over ${after.length} samples (goal < ${GOAL_MB_PER_1000}: ${verdict})`,
    );
  }
}

const mbOf = (kb) => (kb / 1024).toFixed(1);

async function idleSample(app, started) {
  const heap = await app.page.send('Runtime.getHeapUsage');
  const dom = await domCounters(app.page);
  return {
    minute: (performance.now() - started) / 60_000,
    heapMb: heap.usedSize / 2 ** 20,
    heapTotalMb: heap.totalSize / 2 ** 20,
    nodes: dom.nodes,
    listeners: dom.jsEventListeners,
    ...rendererMemory(app),
  };
}

/** Opens what a user keeps open: a few conversations one after the other, then a server's text channel. */
async function openViews(app, conversations) {
  for (const conversation of conversations) {
    await app.page.click(`[data-part="conversation-list"] [data-conversation-id="${conversation.id}"]`);
    await app.page.waitFor(`document.querySelector('[data-part="conversation"][data-conversation-id="${conversation.id}"] [data-message-id]')`, 15_000);
  }
  await app.page.click('[data-part="rail-server"]');
  await app.page.waitFor(`document.querySelector('[data-part="text-channels"] [data-channel-id]')`, 15_000);
  await app.page.click('[data-part="text-channels"] [data-channel-id]');
  await app.page.waitFor(`document.querySelector('[data-part="message-list"]')`, 15_000);
}

/**
 * Growth per WINDOW_MIN minutes after the warm-up: the fitted line's slope, and the growth over each
 * window that starts at a sample (the range shows how steady it is).
 */
function growthPerWindow(samples, figure) {
  const after = samples.filter((s) => s.minute >= WARMUP_MIN - 1e-9);
  const perWindow = slope(after.map((s) => ({ x: s.minute / WINDOW_MIN, y: figure(s) })));
  const windows = [];
  for (const start of after) {
    const end = after.find((s) => s.minute >= start.minute + WINDOW_MIN - 1e-9);
    if (end) windows.push(((figure(end) - figure(start)) * WINDOW_MIN) / (end.minute - start.minute));
  }
  const sign = (v) => (v >= 0 ? `+${v.toFixed(1)}` : v.toFixed(1));
  return `${Number.isNaN(perWindow) ? 'n/a' : sign(perWindow)} MB (${windows.length ? medianAndRange(windows, 1) : 'no full window'})`;
}

/**
 * Friends come and go: every PRESENCE_S seconds the next of the peers opens a gateway connection of
 * its own (the service shows it online, or in game) or closes it (offline). Answers how to stop.
 */
function comingAndGoing(peers) {
  if (!(PRESENCE_S > 0)) return () => undefined;
  const WebSocket = createRequire(import.meta.url)('ws');
  const open = new Map();
  let turn = 0;
  const timer = setInterval(() => {
    const peer = peers[turn % peers.length];
    turn += 1;
    const socket = open.get(peer.peer);
    if (socket) {
      open.delete(peer.peer);
      socket.close();
      return;
    }
    // Its token may have run out since the last time: a fresh one each time.
    const token = service.control.issueTokens(peer.peer).access_token;
    const fresh = new WebSocket(`${service.url.replace(/^http/, 'ws')}/ws/v1?token=${encodeURIComponent(token)}`);
    fresh.on('error', () => undefined);
    if (turn % 3 === 0) fresh.on('open', () => fresh.send(JSON.stringify({ type: 'presence.set', status: 'in_game' })));
    open.set(peer.peer, fresh);
  }, PRESENCE_S * 1000);
  return () => {
    clearInterval(timer);
    for (const socket of open.values()) socket.close();
  };
}

async function idleSoak() {
  const chosen = await directConversations();
  await startSignedIn(chosen[0], (app) => openViews(app, chosen.slice(0, 3)));

  console.log(`idle soak: ${kinds.map((k) => LABEL[k]).join(' and ')} side by side, ${runNote()}; signed in on the large account, 3 conversations and a server's channel opened, then no input and no messages, ${PRESENCE_S > 0 ? `a friend coming online or going offline every ${PRESENCE_S} s` : 'no presence changes'}; ${MINUTES} min, a sample every ${INTERVAL_S} s; load average before: ${loadBefore}`);
  console.log(['min', ...apps.flatMap((a) => [`${a.kind}:heap MB`, 'of MB', 'DOM', 'listeners', 'rend RSS MB', 'anon MB', 'file MB', 'PSS MB'])].join('\t'));
  const started = performance.now();
  const end = started + MINUTES * 60_000;
  const samples = apps.map(() => []);
  const takeRow = async () => {
    const row = [((performance.now() - started) / 60_000).toFixed(1)];
    for (const [i, app] of apps.entries()) {
      const s = await idleSample(app, started);
      samples[i].push(s);
      row.push(s.heapMb.toFixed(1), s.heapTotalMb.toFixed(1), s.nodes, s.listeners, mbOf(s.rssKb), mbOf(s.anonKb), mbOf(s.fileKb), mbOf(s.pssKb));
    }
    console.log(row.join('\t'));
  };
  // The first row as the page stands; the full collection for the live heap comes after it, so the
  // whole run's growth is not flattered by it.
  await takeRow();
  const begin = [];
  for (const app of apps) {
    const live = await liveHeapBytes(app.page);
    begin.push({ live, summary: SNAPSHOTS ? await heapSummary(app.page) : null });
  }
  const stopPresence = comingAndGoing(chosen);
  for (let next = started + INTERVAL_S * 1000; next < end; next += INTERVAL_S * 1000) {
    await sleep(Math.max(0, next - performance.now()));
    await takeRow();
  }
  await sleep(Math.max(0, end - performance.now()));
  await takeRow();
  stopPresence();

  if (SNAPSHOTS) console.log('(with heap snapshots: the renderers hold what taking them cost; take the memory figures from a run without --snapshots)');
  console.log(`growth per ${WINDOW_MIN} min after the first ${WARMUP_MIN} min: fitted line (median [range] of the ${WINDOW_MIN}-min windows); load average now: ${loadAverage()}`);
  for (const [i, app] of apps.entries()) {
    const first = samples[i][0];
    const last = samples[i].at(-1);
    const live = await liveHeapBytes(app.page);
    // What a full collection gives back shows how much of the growth was garbage the engine had not
    // collected yet; the engine hands freed pages back within a few seconds.
    await sleep(5_000);
    const collected = rendererMemory(app);
    const collectedHeap = await app.page.send('Runtime.getHeapUsage');
    const collectedDom = await domCounters(app.page);
    console.log(
      `  ${LABEL[app.kind]}: renderer RSS ${growthPerWindow(samples[i], (s) => s.rssKb / 1024)}, anonymous ${growthPerWindow(samples[i], (s) => s.anonKb / 1024)}, ` +
        `file ${growthPerWindow(samples[i], (s) => s.fileKb / 1024)}, PSS ${growthPerWindow(samples[i], (s) => s.pssKb / 1024)}, JS heap in use ${growthPerWindow(samples[i], (s) => s.heapMb)}`,
    );
    console.log(
      `    whole run: renderer RSS ${mbOf(first.rssKb)} -> ${mbOf(last.rssKb)} MB, live JS heap after a full collection ${(begin[i].live / 2 ** 20).toFixed(2)} -> ${(live / 2 ** 20).toFixed(2)} MB, ` +
        `DOM nodes ${first.nodes} -> ${last.nodes}, JS listeners ${first.listeners} -> ${last.listeners}`,
    );
    console.log(
      `    after that full collection: renderer RSS ${mbOf(collected.rssKb)} MB, anonymous ${mbOf(collected.anonKb)} MB, JS heap ${(collectedHeap.usedSize / 2 ** 20).toFixed(1)} of ${(collectedHeap.totalSize / 2 ** 20).toFixed(1)} MB, ` +
        `DOM nodes ${collectedDom.nodes}, JS listeners ${collectedDom.jsEventListeners}`,
    );
    if (SNAPSHOTS) {
      const grew = heapGrowth(begin[i].summary, await heapSummary(app.page));
      console.log(`    heap snapshot, what grew most: ${grew.map((g) => `${g.key} ${g.countDelta >= 0 ? '+' : ''}${g.countDelta} (${(g.bytesDelta / 1024).toFixed(1)} kB)`).join(', ') || 'nothing'}`);
    }
  }
}

try {
  await (IDLE ? idleSoak() : busySoak());
} finally {
  for (const app of apps) await app.close();
  await service.close();
  site.close();
}
