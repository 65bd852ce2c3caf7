// Memory of both whole process trees, side by side in one run, in four states: the sign-in screen,
// after a media check, signed in on the large account with a 200-message conversation open, and
// during a call. Each sample is a fresh start driven to its state and left to settle; prints the
// PSS and the physical pages each tree holds (every page once), median and range of the samples.
//
//   node bench/memory.mjs [samples]        (from apps/desktop/native; default 3)
//   BENCH_SETTLE_MS   how long each state settles before it is measured (default 10000)

import { KINDS, LABEL, launch, requireInputs, serveInterface } from './lib/apps.mjs';
import { sleep } from './lib/devtools.mjs';
import { processTree, pssKb, uniquePagesKb } from './lib/procfs.mjs';
import { afterMediaCheck, duringCall, largeConversationOpen, signInScreen, startServices } from './lib/scenes.mjs';
import { mb, median, medianAndRange, ratio } from './lib/stats.mjs';

const samples = Math.max(3, Number(process.argv[2] ?? 3));
const SETTLE_MS = Number(process.env.BENCH_SETTLE_MS ?? 10_000);
const LIMIT_MB = 200;

const STATES = [
  { name: 'sign-in screen', reach: signInScreen, goalRatio: 0.5 },
  { name: 'after a media check', reach: afterMediaCheck, fakeMedia: true, goalRatio: 0.5 },
  { name: 'signed in, large account, 200-message conversation open', reach: largeConversationOpen, goalRatio: 0.8 },
  { name: 'during a call', reach: duringCall, fakeMedia: true, goalRatio: 0.5 },
];

requireInputs();
const site = await serveInterface();
const services = await startServices();
const figures = new Map(STATES.map((s) => [s.name, { tomiza: [], chromium: [], notes: new Set() }]));
try {
  for (let i = 0; i < samples; i++) {
    for (const state of STATES) {
      for (const kind of i % 2 ? [...KINDS].reverse() : KINDS) {
        const entry = figures.get(state.name);
        const app = await launch(kind, { interfaceUrl: site.url, fakeMedia: state.fakeMedia });
        try {
          const detail = await state.reach(app, services);
          if (typeof detail === 'number') entry.notes.add(`${LABEL[kind]} shows ${detail} messages`);
          await sleep(SETTLE_MS);
          const tree = processTree(app.pid);
          entry[kind].push({ pss: pssKb(tree), unique: uniquePagesKb(tree), host: pssKb([app.pid]), processes: tree.length });
        } catch (error) {
          entry.notes.add(`${LABEL[kind]}: not measured (${error.message})`);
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

console.log(`memory of the whole process tree, MB, median [range] of ${samples} fresh starts, ${SETTLE_MS / 1000} s after each state is reached`);
console.log('(PSS divides each shared page among every process on the machine that maps it, so other Qt WebEngine or Chromium programs lower it; unique pages do not depend on them)');
for (const state of STATES) {
  const entry = figures.get(state.name);
  console.log(`${state.name}:`);
  for (const kind of KINDS) {
    const runs = entry[kind];
    if (!runs.length) continue;
    const unique = runs.every((r) => r.unique !== null) ? `, unique pages ${medianAndRange(runs.map((r) => mb(r.unique)), 1)}` : '';
    console.log(`  ${LABEL[kind].padEnd(15)} PSS ${medianAndRange(runs.map((r) => mb(r.pss)), 1)}${unique} (main process PSS ${medianAndRange(runs.map((r) => mb(r.host)), 1)}, ${median(runs.map((r) => r.processes))} processes)`);
  }
  if (entry.tomiza.length && entry.chromium.length) {
    const pssRatio = ratio(median(entry.tomiza.map((r) => r.pss)), median(entry.chromium.map((r) => r.pss)));
    const tomizaMb = mb(median(entry.tomiza.map((r) => r.pss)));
    const met = Number(pssRatio) <= state.goalRatio && tomizaMb <= LIMIT_MB;
    let line = `  ratio Tomiza / Chromium: PSS ${pssRatio}`;
    if (entry.tomiza.every((r) => r.unique !== null) && entry.chromium.every((r) => r.unique !== null)) {
      line += `, unique pages ${ratio(median(entry.tomiza.map((r) => r.unique)), median(entry.chromium.map((r) => r.unique)))}`;
    }
    console.log(`${line} (goal PSS <= ${state.goalRatio.toFixed(2)}x and <= ${LIMIT_MB} MB) ${met ? 'met' : 'NOT met'}`);
  }
  for (const note of entry.notes) console.log(`  note: ${note}`);
}
