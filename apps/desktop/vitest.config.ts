import { defineConfig } from 'vitest/config';
import preact from '@preact/preset-vite';

export default defineConfig({
  plugins: [preact()],
  test: {
    // The fake service's own rules and the lint's are tested too; those files ask for the node environment.
    include: ['src/**/*.test.{ts,tsx}', 'tests/fake-service/**/*.test.ts', 'tests/media-server/**/*.test.ts', 'tests/lint/**/*.test.ts'],
    environment: 'happy-dom',
    // A link the page opens (a click, window.open) must never leave the machine: the page stays
    // where it is and no new page loads.
    environmentOptions: {
      happyDOM: {
        settings: {
          navigation: {
            disableMainFrameNavigation: true,
            disableChildFrameNavigation: true,
            disableChildPageNavigation: true,
            disableFallbackToSetURL: true,
          },
        },
      },
    },
    // Libraries written against React must go through the same react -> preact/compat alias as
    // the build; left external, they would load the React copy npm installs as their peer.
    server: { deps: { inline: ['zustand', 'lucide-react'] } },
    benchmark: { include: ['src/**/*.bench.ts'] },
  },
});
