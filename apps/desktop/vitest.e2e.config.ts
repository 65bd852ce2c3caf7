import { defineConfig } from 'vitest/config';

// Browser journeys drive Debian's Chromium against the built page and the fake service;
// each file starts what it needs, so files run one at a time to keep ports and CPU calm.
export default defineConfig({
  test: {
    include: ['tests/e2e/**/*.e2e.ts'],
    environment: 'node',
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: false,
  },
});
