import { defineConfig } from 'vitest/config';

// Browser journeys drive Debian's Chromium against the built page and the fake service. Each file
// is independent: it starts its own fake service and static server on ports the system picks, its
// own browser with a fresh profile (and the desktop journeys their own X server), so a few files
// run side by side. TOMIZA_E2E_WORKERS overrides how many.
const workers = Number(process.env.TOMIZA_E2E_WORKERS) || 3;

export default defineConfig({
  test: {
    include: ['tests/e2e/**/*.e2e.ts'],
    environment: 'node',
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: workers > 1,
    maxWorkers: workers,
    // Files run in child processes, each with its own module state (ports, browsers, builds).
    pool: 'forks',
    globalSetup: ['tests/e2e/harness/globalSetup.ts'],
  },
});
