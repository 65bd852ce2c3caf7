// A long evening in fast motion: both apps signed in on the large account at once, side by side,
// while peers send ~3 messages a second into 8 conversations through the service's REST API and
// each app switches to another of those conversations every 3 seconds. Every interval prints, per
// app, the messages received so far, the JS heap in use, the DOM's node count and the renderer's
// resident memory (RSS, and its PSS); at the end, the renderer's growth per 1,000 messages received
// after the warm-up, from a straight line fitted through the samples. A report, not a test: it
// fails only when it cannot measure.
//
//   node bench/soak.mjs [--minutes=6] [--interval=60] [--warmup=5] [--kinds=tomiza,chromium]
//                       [--rate=3] [--switch=3]          (from apps/desktop/native)
//   the full figure: --minutes=30 --interval=300
//
// Goal: renderer RSS growth under 2 MB per 1,000 messages received after the first 5 minutes.

import { readFileSync } from 'node:fs';
import { DEMO_PASSWORD, DEMO_USERNAME, startFakeService } from '../../tests/fake-service/index.mjs';
import { KINDS, LABEL, launch, pointAtService, requireInputs, serveInterface, signIn } from './lib/apps.mjs';
import { sleep } from './lib/devtools.mjs';
import { processRole, processTree } from './lib/procfs.mjs';
import { loadAverage } from './lib/stats.mjs';

function flag(name, fallback) {
  const given = process.argv.find((a) => a.startsWith(`--${name}=`));
  return given ? given.slice(name.length + 3) : fallback;
}

const MINUTES = Number(flag('minutes', 6));
const INTERVAL_S = Number(flag('interval', 60));
const WARMUP_MIN = Number(flag('warmup', Math.min(5, MINUTES / 2)));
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
  return {
    rssKb: renderers.reduce((sum, pid) => sum + procKb(`/proc/${pid}/status`, 'VmRSS'), 0),
    pssKb: renderers.reduce((sum, pid) => sum + procKb(`/proc/${pid}/smaps_rollup`, 'Pss'), 0),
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

try {
  // The conversations: the demo user's direct ones with players, each written to by its peer.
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

  for (const kind of kinds) {
    const app = await launch(kind, { interfaceUrl: site.url });
    apps.push(app);
    await pointAtService(app, service.url);
    await signIn(app, DEMO_USERNAME, DEMO_PASSWORD);
    await app.page.waitFor(`document.querySelector('[data-part="conversation-list"] [data-conversation-id="${chosen[0].id}"]')`, 30_000);
    await app.page.evaluate(COUNTER);
  }
  // Both gateways connected before the first message.
  const demoId = service.control.users().find((u) => u.username === DEMO_USERNAME).id;
  const deadline = Date.now() + 30_000;
  while (service.control.clients().filter((c) => c.user_id === demoId).length < apps.length && Date.now() < deadline) await sleep(100);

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
} finally {
  for (const app of apps) await app.close();
  await service.close();
  site.close();
}
