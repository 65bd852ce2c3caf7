// A service that goes away under a signed-in app, in fast motion. Each app (one after the other, each
// with a fake service of its own) signs in, then its service stops answering for --minutes: with
// --mode=refused every request and handshake is cut at once, as when the network is down; with
// --mode=busy every one is answered 503 with Retry-After: 30. Every interval prints, per app, the
// requests it sent in that interval (preflights included) and the gateway handshakes among them, the
// JS heap in use and the DOM's node count; when the service answers again, how long until the app is
// live again. A report, not a test: it fails only when it cannot measure.
//
//   node bench/outage.mjs [--minutes=5] [--interval=60] [--mode=refused|busy] [--kinds=tomiza,chromium]
//                          [--samples=1]                                    (from apps/desktop/native)
//
// Goals: at most 70 requests a minute while the service cannot be reached (a try of the live
// connection every 3 s on average, each with its session check and that check's preflight), at most 10
// while it is busy (a try when its wait is over); a heap at the end of the outage within 2 MB of the
// heap after its first interval; live again within 5 s of the service's return (within the 30 s asked
// for with --mode=busy).

import { DEMO_PASSWORD, DEMO_USERNAME, startFakeService } from '../../tests/fake-service/index.mjs';
import { KINDS, LABEL, launch, pointAtService, requireInputs, runNote, serveInterface, signIn } from './lib/apps.mjs';
import { sleep } from './lib/devtools.mjs';
import { loadAverage, medianAndRange } from './lib/stats.mjs';

function flag(name, fallback) {
  const given = process.argv.find((a) => a.startsWith(`--${name}=`));
  return given ? given.slice(name.length + 3) : fallback;
}

const MINUTES = Number(flag('minutes', 5));
const INTERVAL_S = Number(flag('interval', 60));
const MODE = flag('mode', 'refused');
const SAMPLES = Number(flag('samples', 1));
const kinds = flag('kinds', KINDS.join(',')).split(',');
const BUSY_WAIT_S = 30;
const GOALS = {
  requestsPerMinute: MODE === 'busy' ? 10 : 70,
  heapGrowthMb: 2,
  backWithinS: MODE === 'busy' ? BUSY_WAIT_S : 5,
};
if (!['refused', 'busy'].includes(MODE)) throw new Error(`unknown --mode=${MODE}`);

/** Every path the app reaches the service by; `times` is high so the handshakes taken can be read. */
const HANDSHAKE_TIMES = 1_000_000;
function outage(service) {
  const rule = MODE === 'refused' ? { network: true } : { status: 503, headers: { 'Retry-After': String(BUSY_WAIT_S) } };
  for (const path of ['/api/v1/*', '/healthz']) service.control.addFault({ path, ...rule });
  return service.control.addFault({ path: '/ws/v1', ...rule, times: HANDSHAKE_TIMES }).id;
}

const live = (service) => service.control.clients().length > 0;

async function waitUntil(check, timeoutMs) {
  const deadline = performance.now() + timeoutMs;
  while (performance.now() < deadline) {
    if (await check()) return true;
    await sleep(100);
  }
  return false;
}

async function measure(kind, site) {
  const service = await startFakeService({ port: 0 });
  const app = await launch(kind, { interfaceUrl: site.url });
  try {
    await pointAtService(app, service.url);
    await signIn(app, DEMO_USERNAME, DEMO_PASSWORD);
    if (!(await waitUntil(() => live(service), 30_000))) throw new Error(`${LABEL[kind]}: no live connection after sign-in`);
    await sleep(5_000);

    service.control.clearRequests();
    const handshakes = outage(service);
    service.control.drop();
    const taken = () => HANDSHAKE_TIMES - (service.control.faults().find((f) => f.id === handshakes)?.remaining ?? HANDSHAKE_TIMES);
    const rows = [];
    let requestsBefore = 0;
    let handshakesBefore = 0;
    for (let elapsed = 0; elapsed < MINUTES * 60; elapsed += INTERVAL_S) {
      await sleep(INTERVAL_S * 1000);
      const requests = service.control.requests().length;
      const heap = await app.page.send('Runtime.getHeapUsage');
      const nodes = await app.page.evaluate(`document.getElementsByTagName('*').length`);
      rows.push({
        minute: (elapsed + INTERVAL_S) / 60,
        requests: requests - requestsBefore,
        handshakes: taken() - handshakesBefore,
        heapMb: heap.usedSize / 2 ** 20,
        nodes,
      });
      requestsBefore = requests;
      handshakesBefore = taken();
    }

    service.control.clearFaults();
    const back = performance.now();
    if (!(await waitUntil(() => live(service), 120_000))) throw new Error(`${LABEL[kind]}: not live again within 2 minutes of the service's return`);
    return { rows, backS: (performance.now() - back) / 1000 };
  } finally {
    await app.close();
    await service.close();
  }
}

requireInputs();
const loadBefore = loadAverage();
const site = await serveInterface();
console.log(`Outage of ${MINUTES} min (${MODE}), ${SAMPLES} sample(s) per app, figures per ${INTERVAL_S} s. ${runNote()}`);
const results = Object.fromEntries(kinds.map((kind) => [kind, []]));
for (let sample = 0; sample < SAMPLES; sample += 1) {
  for (const kind of kinds) {
    const result = await measure(kind, site);
    results[kind].push(result);
    console.log(`\n${LABEL[kind]}, sample ${sample + 1} (load ${loadAverage()}):`);
    console.log('  minute  requests  handshakes  heap MB  DOM nodes');
    for (const row of result.rows) {
      console.log(`  ${row.minute.toFixed(1).padStart(6)}  ${String(row.requests).padStart(8)}  ${String(row.handshakes).padStart(10)}  ${row.heapMb.toFixed(1).padStart(7)}  ${String(row.nodes).padStart(9)}`);
    }
    console.log(`  live again ${result.backS.toFixed(1)} s after the service's return`);
  }
}
site.close();

console.log(`\nSummary (load before ${loadBefore}, after ${loadAverage()}):`);
for (const kind of kinds) {
  const perMinute = results[kind].flatMap((r) => r.rows.map((row) => (row.requests * 60) / INTERVAL_S));
  const growth = results[kind].map((r) => r.rows.at(-1).heapMb - r.rows[0].heapMb);
  const back = results[kind].map((r) => r.backS);
  console.log(
    `  ${LABEL[kind]}: requests a minute ${medianAndRange(perMinute)} (goal at most ${GOALS.requestsPerMinute}), ` +
      `heap growth over the outage ${medianAndRange(growth, 1)} MB (goal under ${GOALS.heapGrowthMb}), ` +
      `live again after ${medianAndRange(back, 1)} s (goal within ${GOALS.backWithinS})`,
  );
}
