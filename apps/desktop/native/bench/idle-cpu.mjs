// CPU use of the apps while nothing happens: on the sign-in screen and signed in (large account,
// a conversation open), each with the window out of focus (as behind a game: the goal) and in
// front. The host is compared with Chromium on the same rendering path (both without GPU), and
// Chromium's default path is printed beside. Prints each process role's share of one core, median
// and range of the windows measured, with the load average. A state not reached fails the run.
//
//   node bench/idle-cpu.mjs [windows]        (from apps/desktop/native; default 3 windows of 10 s)
//   BENCH_WINDOW_MS   length of one measuring window (default 10000)

import { ALL_KINDS, LABEL, launch, requireInputs, runNote, serveInterface, setFocused } from './lib/apps.mjs';
import { sleep } from './lib/devtools.mjs';
import { cpuSeconds, processRole, processTree } from './lib/procfs.mjs';
import { largeConversationOpen, signInScreen, startServices } from './lib/scenes.mjs';
import { loadAverage, median, medianAndRange } from './lib/stats.mjs';

const windows = Math.max(3, Number(process.argv[2] ?? 3));
const WINDOW_MS = Number(process.env.BENCH_WINDOW_MS ?? 10_000);
const SETTLE_MS = 3_000;
const GOAL_PERCENT = 2;

const STATES = [
  { name: 'sign-in screen', reach: signInScreen },
  { name: 'signed in, large account, conversation open', reach: largeConversationOpen },
];

/** Per role, the share of one core (per cent) the tree used in each measuring window. */
async function measureWindows(app) {
  const shares = new Map();
  for (let w = 0; w < windows; w++) {
    const tree = processTree(app.pid);
    const before = cpuSeconds(tree);
    const start = performance.now();
    await sleep(WINDOW_MS);
    const after = cpuSeconds(tree);
    const seconds = (performance.now() - start) / 1000;
    const byRole = new Map([['total', 0]]);
    for (const pid of tree) {
      if (!before.has(pid) || !after.has(pid)) continue;
      const share = (100 * (after.get(pid) - before.get(pid))) / seconds;
      const role = processRole(pid);
      byRole.set(role, (byRole.get(role) ?? 0) + share);
      byRole.set('total', byRole.get('total') + share);
    }
    for (const [role, share] of byRole) {
      if (!shares.has(role)) shares.set(role, []);
      shares.get(role).push(share);
    }
  }
  return shares;
}

requireInputs();
const loadBefore = loadAverage();
const site = await serveInterface();
const services = await startServices();
const results = [];
try {
  for (const state of STATES) {
    for (const kind of ALL_KINDS) {
      const app = await launch(kind, { interfaceUrl: site.url });
      try {
        await state.reach(app, services);
        for (const focused of [false, true]) {
          // Focus first, so that taking it away is a real change the window is told of.
          if (!focused) await setFocused(app, true);
          const seen = await setFocused(app, focused);
          await sleep(SETTLE_MS);
          results.push({ state: state.name, kind, focused, seen, shares: await measureWindows(app) });
        }
      } catch (error) {
        results.push({ state: state.name, kind, error: error.message });
      } finally {
        await app.close();
      }
    }
  }
} finally {
  await services.close();
  site.close();
}

console.log(`idle CPU, % of one core, median [range] of ${windows} windows of ${WINDOW_MS / 1000} s; "main" is the Tomiza host or the browser process; load average ${loadBefore} before, ${loadAverage()} after`);
console.log(runNote());
for (const state of STATES) {
  console.log(`${state.name}:`);
  for (const focused of [false, true]) {
    for (const kind of ALL_KINDS) {
      const result = results.find((r) => r.state === state.name && r.kind === kind && (r.error || r.focused === focused));
      if (!result) continue;
      if (result.error) continue;
      const roles = [...result.shares.keys()].sort((a, b) => (a === 'total') - (b === 'total') || a.localeCompare(b));
      const parts = roles.map((role) => `${role} ${medianAndRange(result.shares.get(role), 2)}`).join(', ');
      const where = focused ? 'in front  ' : 'out of focus';
      const focusNote = result.seen === focused ? '' : ' (the page kept its focus: a bare X server does not take it from this app)';
      let goal = '';
      if (!focused && kind === 'tomiza') {
        const worst = Math.max(median(result.shares.get('main') ?? [0]), median(result.shares.get('renderer') ?? [0]));
        goal = ` (goal: host and renderer each < ${GOAL_PERCENT} %) ${worst < GOAL_PERCENT ? 'met' : 'NOT met'}`;
      }
      console.log(`  ${where} ${LABEL[kind].padEnd(23)} ${parts}${goal}${focusNote}`);
    }
  }
}
const failures = results.filter((r) => r.error);
if (failures.length) {
  console.error(`${failures.length} state(s) were not reached, so the figures above are incomplete:`);
  for (const failure of failures) console.error(`  ${failure.state}, ${LABEL[failure.kind]}: ${failure.error}`);
  process.exitCode = 1;
}
