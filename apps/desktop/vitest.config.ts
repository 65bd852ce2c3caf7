import { defineConfig } from 'vitest/config';
import preact from '@preact/preset-vite';

export default defineConfig({
  plugins: [preact()],
  test: {
    // The fake service's own rules are tested too; those files ask for the node environment.
    include: ['src/**/*.test.{ts,tsx}', 'tests/fake-service/**/*.test.ts'],
    environment: 'happy-dom',
    benchmark: { include: ['src/**/*.bench.ts'] },
  },
});
