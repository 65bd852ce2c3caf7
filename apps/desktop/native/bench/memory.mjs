// Memory of whole process trees, side by side in one run, in four states: the sign-in screen,
// after a media check, signed in on the large account with a 200-message conversation open, and
// during a call. Opening that conversation loads only its newest page of messages (60) and builds
// rows for the newest of those (40, more as the reader scrolls up): the state measures what a user
// who opens it and reads the end holds, not 200 rendered messages; the rows shown are noted. Each sample is a fresh start driven to its state and left to settle. Both apps run
// as an ordinary user with their sandboxes as installed (see lib/apps.mjs); the measuring needs
// root. The host is judged against Chromium on the same rendering path (both without GPU) by the
// physical pages each tree holds (every page once), and by its PSS as it reads with no other web
// engine on the machine; Chromium with its default path is printed beside. Per process role: its
// share of that PSS and the pages only it holds; the page's composited layers that draw and the
// raster tiles (256 x 256) the tree holds for them, since every layer adds tiles the compositor's
// process maps as well. A sample that does not reach its state fails the run.
//
//   node bench/memory.mjs [samples]        (from apps/desktop/native; default 3, at least 3)
//   BENCH_SETTLE_MS   how long each state settles before it is measured (default 10000)

import { ALL_KINDS, LABEL, launch, movePointerOverWindow, requireInputs, runNote, sampleOrder, serveInterface } from './lib/apps.mjs';
import { sleep } from './lib/devtools.mjs';
import { pageFigures, processTree, pssKb, rasterTiles, sandboxSummary } from './lib/procfs.mjs';
import { afterMediaCheck, duringCall, largeConversationOpen, signInScreen, startServices } from './lib/scenes.mjs';
import { loadAverage, mb, median, medianAndRange, ratio } from './lib/stats.mjs';

const samples = Math.max(3, Number(process.argv[2] ?? 3));
const SETTLE_MS = Number(process.env.BENCH_SETTLE_MS ?? 10_000);
/** The most unique pages the host may hold against Chromium on the same path, where a state names none. */
const GOAL_RATIO = 0.5;

/** The states, with the goals of each: the most unique pages against Chromium's and the most PSS alone the host may hold (none after a media check). */
const STATES = [
  { name: 'sign-in screen', reach: signInScreen, goalRatio: 0.42, limitMb: 170 },
  { name: 'after a media check', reach: afterMediaCheck, fakeMedia: true },
  { name: 'signed in, large account, 200-message conversation open (its newest 60 loaded, 40 of them as rows)', reach: largeConversationOpen, goalRatio: 0.42, limitMb: 185 },
  { name: 'during a call', reach: duringCall, fakeMedia: true, goalRatio: 0.45, limitMb: 225 },
];

requireInputs();
const loadBefore = loadAverage();
const site = await serveInterface();
const services = await startServices();
const figures = new Map(STATES.map((s) => [s.name, Object.fromEntries(ALL_KINDS.map((k) => [k, []]))]));
const notes = new Map(STATES.map((s) => [s.name, new Set()]));
const failures = [];
/** How each kind's processes were confined, as first seen in a state reached. */
const sandboxes = new Map();
try {
  for (let i = 0; i < samples; i++) {
    for (const state of STATES) {
      for (const kind of sampleOrder(ALL_KINDS, i)) {
        const app = await launch(kind, { interfaceUrl: site.url, fakeMedia: state.fakeMedia });
        try {
          const detail = await state.reach(app, services);
          if (typeof detail === 'number') notes.get(state.name).add(`${LABEL[kind]} shows ${detail} message rows of the conversation's 200`);
          // The state was reached through DevTools, which the window never sees as input; a user's
          // pointer was there, and the settling starts from it.
          movePointerOverWindow(app);
          await sleep(SETTLE_MS);
          const tree = processTree(app.pid);
          if (!sandboxes.has(kind)) sandboxes.set(kind, `${state.name}: ${sandboxSummary(tree)}`);
          const pages = pageFigures(tree);
          if (!pages) throw new Error('page frame numbers are hidden: run as root');
          const tiles = rasterTiles(tree);
          // Asked after the pages are read, so the asking costs the figures nothing.
          const layers = await app.page.drawingLayers();
          figures.get(state.name)[kind].push({ pss: pssKb(tree), ...pages, tiles, layers });
        } catch (error) {
          failures.push(`${state.name}, ${LABEL[kind]}, sample ${i + 1}: ${error.message}`);
        } finally {
          await app.close();
        }
      }
    }
  }
} finally {
  await services.close();
  site.close();
}

const range = (runs, pick) => medianAndRange(runs.map((r) => mb(pick(r))), 1);
console.log(`memory of the whole process tree, MB, median [range] of ${samples} fresh starts, ${SETTLE_MS / 1000} s after each state is reached; load average ${loadBefore} before, ${loadAverage()} after`);
console.log(runNote());
for (const kind of ALL_KINDS) if (sandboxes.has(kind)) console.log(`  ${LABEL[kind]} sandbox, by process role (${sandboxes.get(kind)})`);
console.log('(unique: every physical page the tree holds, once; PSS alone: the PSS with no other web engine on the machine, whose processes share the engine\'s pages; PSS now: as the kernel reads it with whatever else runs)');
for (const state of STATES) {
  const entry = figures.get(state.name);
  console.log(`${state.name}:`);
  for (const kind of ALL_KINDS) {
    const runs = entry[kind];
    if (!runs.length) continue;
    console.log(`  ${LABEL[kind].padEnd(23)} unique ${range(runs, (r) => r.unique)}, PSS alone ${range(runs, (r) => r.pssAlone)}, PSS now ${range(runs, (r) => r.pss)} (${median(runs.map((r) => r.processes.length))} processes)`);
    // Where the pages go, by process role: the role's share of the PSS alone / the pages only its processes hold.
    const roles = [...new Set(runs.flatMap((r) => r.processes.map((p) => p.role)))].sort();
    const byRole = roles.map((role) => {
      const sum = (r, field) => r.processes.filter((p) => p.role === role).reduce((total, p) => total + p[field], 0);
      return `${role} ${mb(median(runs.map((r) => sum(r, 'pssAlone')))).toFixed(1)}/${mb(median(runs.map((r) => sum(r, 'own')))).toFixed(1)}`;
    });
    console.log(`    by role, PSS alone / own pages: ${byRole.join(', ')}`);
    const layers = runs.map((r) => r.layers).filter((n) => n !== null);
    console.log(`    composited layers that draw ${layers.length ? medianAndRange(layers, 0) : 'not answered'}, raster tiles held ${medianAndRange(runs.map((r) => r.tiles), 0)} ` +
      `(${mb(median(runs.map((r) => r.tiles)) * 256).toFixed(1)} MB)`);
  }
  const [host, same, byDefault] = ALL_KINDS.map((kind) => entry[kind]);
  if (host.length && same.length) {
    const uniqueRatio = ratio(median(host.map((r) => r.unique)), median(same.map((r) => r.unique)));
    const pssAloneMb = mb(median(host.map((r) => r.pssAlone)));
    const limit = state.limitMb;
    const goalRatio = state.goalRatio ?? GOAL_RATIO;
    const met = Number(uniqueRatio) <= goalRatio && (limit === undefined || pssAloneMb <= limit);
    const beside = byDefault.length ? `; against Chromium's default path ${ratio(median(host.map((r) => r.unique)), median(byDefault.map((r) => r.unique)))}` : '';
    const perSample = host.length === same.length ? ` (sample by sample ${medianAndRange(host.map((r, i) => r.unique / same[i].unique), 2)})` : '';
    console.log(`  unique pages Tomiza / Chromium on the same path: ${uniqueRatio}${perSample}${beside}; Tomiza PSS alone ${pssAloneMb.toFixed(1)} MB ` +
      `(goal unique <= ${goalRatio.toFixed(2)}x${limit === undefined ? '' : ` and PSS alone <= ${limit} MB`}) ${met ? 'met' : 'NOT met'}`);
  }
  for (const note of notes.get(state.name)) console.log(`  note: ${note}`);
}
if (failures.length) {
  console.error(`${failures.length} sample(s) did not reach their state, so the figures above are incomplete:`);
  for (const failure of failures) console.error(`  ${failure}`);
  process.exitCode = 1;
}
