// Start time: interleaved fresh starts of both apps (fresh profile, fresh X server), from the spawn
// to a painted sign-in screen. Prints the median and range of each and their ratio beside the goal,
// and where the time went: until the page exists, until its document is loaded, then the boot.
//
//   node bench/start.mjs [starts]        (from apps/desktop/native; default 10)

import { KINDS, LABEL, launch, painted, requireInputs, serveInterface } from './lib/apps.mjs';
import { networkNote } from './lib/network.mjs';
import { median, medianAndRange, ratio } from './lib/stats.mjs';

const starts = Number(process.argv[2] ?? 10);
const GOAL_RATIO = 0.5;

requireInputs();
const site = await serveInterface();
const times = { tomiza: [], chromium: [] };
const phases = { tomiza: { page: [], loaded: [] }, chromium: { page: [], loaded: [] } };
try {
  for (let i = 0; i < starts; i++) {
    // Alternate which app goes first, so neither always meets a warmer disk cache.
    for (const kind of i % 2 ? [...KINDS].reverse() : KINDS) {
      const app = await launch(kind, { interfaceUrl: site.url });
      const pageAt = performance.now() - app.started;
      await app.page.settledEvaluate(painted('auth'));
      const total = performance.now() - app.started;
      // The page's own clock starts with its navigation; its time now is (nearly) the end of the wait above.
      const [pageNow, loadedAt] = await app.page.evaluate('[performance.now(), performance.timing.domContentLoadedEventEnd - performance.timeOrigin]');
      times[kind].push(total);
      phases[kind].page.push(pageAt);
      phases[kind].loaded.push(total - pageNow + loadedAt);
      await app.close();
    }
  }
} finally {
  site.close();
}

console.log(networkNote());
for (const kind of KINDS) {
  console.log(`  ${LABEL[kind].padEnd(15)} start to painted sign-in: ${medianAndRange(times[kind])} ms (median [range] of ${starts}); ` +
    `page there at ${medianAndRange(phases[kind].page)} ms, document loaded at ${medianAndRange(phases[kind].loaded)} ms`);
}
const r = ratio(median(times.tomiza), median(times.chromium));
console.log(`start ratio Tomiza / Chromium: ${r} (goal <= ${GOAL_RATIO.toFixed(2)}) ${Number(r) <= GOAL_RATIO ? 'met' : 'NOT met'}`);
