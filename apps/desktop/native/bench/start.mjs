// Start time: interleaved starts of the host and of Chromium on the same rendering path (both
// without GPU; Chromium's default path beside), each in a fresh X server, from the spawn to a
// painted sign-in screen. Every sample starts each app twice: on a fresh profile, then again on the
// profile the first start left (its caches warm, as on every start after the first), with a pause
// before every start, since a start straight after another runs into the last one's leftovers
// (Chromium's kept start is then often four times slower). Both apps run as an ordinary user with
// their sandboxes as installed (see lib/apps.mjs). Prints the median and range of each, the fast
// and the slow starts apart where an app has two modes, their ratios beside the goal with the load
// average, and where the time went: until the page exists, until its document is loaded, then the
// boot. A start that does not paint fails the run.
//
//   node bench/start.mjs [starts]        (from apps/desktop/native; default 10, at least 3)
//   BENCH_PAUSE_MS   the pause before each start (default 3000)

import { ALL_KINDS, LABEL, keptProfile, launch, painted, requireInputs, runNote, sampleOrder, serveInterface } from './lib/apps.mjs';
import { sleep } from './lib/devtools.mjs';
import { networkNote } from './lib/network.mjs';
import { loadAverage, median, medianAndRange, ratio } from './lib/stats.mjs';

const starts = Math.max(3, Number(process.argv[2] ?? 10));
const GOAL_RATIO = 0.7;
const PROFILES = ['fresh', 'kept'];
const PAINT_LIMIT_MS = 60_000;
const PAUSE_MS = Number(process.env.BENCH_PAUSE_MS ?? 3000);
/** Starts at least this many times the fastest one count as another mode. */
const SLOW_MODE_FACTOR = 2;

requireInputs();
const loadBefore = loadAverage();
const site = await serveInterface();
const figures = Object.fromEntries(PROFILES.map((p) => [p, Object.fromEntries(ALL_KINDS.map((k) => [k, { total: [], page: [], loaded: [] }]))]));
const failures = [];

/** One start to the painted sign-in screen, its figures added under the profile's name. */
async function timeStart(kind, profile, profileName) {
  await sleep(PAUSE_MS);
  const app = await launch(kind, { interfaceUrl: site.url, profile });
  try {
    const pageAt = performance.now() - app.started;
    let timer;
    const limit = new Promise((_, reject) => (timer = setTimeout(() => reject(new Error(`no painted sign-in screen within ${PAINT_LIMIT_MS / 1000} s`)), PAINT_LIMIT_MS)));
    await Promise.race([app.page.settledEvaluate(painted('auth')), limit]).finally(() => clearTimeout(timer));
    const total = performance.now() - app.started;
    // The page's own clock starts with its navigation; its time now is (nearly) the end of the wait above.
    const [pageNow, loadedAt] = await app.page.evaluate('[performance.now(), performance.timing.domContentLoadedEventEnd - performance.timeOrigin]');
    const into = figures[profileName][kind];
    into.total.push(total);
    into.page.push(pageAt);
    into.loaded.push(total - pageNow + loadedAt);
  } finally {
    await app.close();
  }
}

try {
  for (let i = 0; i < starts; i++) {
    for (const kind of sampleOrder(ALL_KINDS, i)) {
      const profile = keptProfile(kind);
      try {
        await timeStart(kind, profile, 'fresh');
        await timeStart(kind, profile, 'kept');
      } catch (error) {
        failures.push(`${LABEL[kind]}, start ${i + 1}: ${error.message}`);
      } finally {
        profile.remove();
      }
    }
  }
} finally {
  site.close();
}

/** The starts split where the slow ones begin: { fast, slow } (slow empty when there is one mode). */
function modes(values) {
  const fastest = Math.min(...values);
  return { fast: values.filter((v) => v < fastest * SLOW_MODE_FACTOR), slow: values.filter((v) => v >= fastest * SLOW_MODE_FACTOR) };
}

console.log(`${networkNote()}; ${runNote()}; a ${PAUSE_MS / 1000} s pause before each start; load average ${loadBefore} before, ${loadAverage()} after`);
for (const profileName of PROFILES) {
  console.log(`${profileName} profile, start to painted sign-in, ms, median [range] of ${starts}:`);
  for (const kind of ALL_KINDS) {
    const f = figures[profileName][kind];
    if (!f.total.length) continue;
    const { fast, slow } = modes(f.total);
    const split = slow.length ? ` (two modes: ${fast.length} fast ${medianAndRange(fast)}, ${slow.length} slow ${medianAndRange(slow)})` : '';
    console.log(`  ${LABEL[kind].padEnd(23)} ${medianAndRange(f.total)}${split}; page there at ${medianAndRange(f.page)}, document loaded at ${medianAndRange(f.loaded)}`);
  }
  const [host, same, byDefault] = ALL_KINDS.map((kind) => median(figures[profileName][kind].total));
  const r = ratio(host, same);
  const sameModes = figures[profileName].chromium.total.length ? modes(figures[profileName].chromium.total) : { slow: [] };
  const againstFast = sameModes.slow.length ? `; against its fast starts only ${ratio(host, median(sameModes.fast))}` : '';
  console.log(`  ratio Tomiza / Chromium on the same path: ${r} (goal <= ${GOAL_RATIO.toFixed(2)}) ${Number(r) <= GOAL_RATIO ? 'met' : 'NOT met'}${againstFast}; against Chromium's default path ${ratio(host, byDefault)}`);
}
if (failures.length) {
  console.error(`${failures.length} start(s) did not paint the sign-in screen:`);
  for (const failure of failures) console.error(`  ${failure}`);
  process.exitCode = 1;
}
