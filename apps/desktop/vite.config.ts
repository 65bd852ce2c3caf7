import { defineConfig } from 'vite';
import preact from '@preact/preset-vite';
import tailwindcss from '@tailwindcss/vite';

// The host embeds exactly four scripts: the application and three library groups.
// Each group's name is part of the file name the host's asset table keys on.
const vendorGroups: ReadonlyArray<[group: string, test: RegExp]> = [
  ['livekit', /node_modules[\\/](livekit-client|@livekit|livekit-|loglevel|events|sdp-transform|ua-parser-js|tslib|webrtc-adapter|sdp|jose|@bufbuild)[\\/]/],
  ['ui', /node_modules[\\/](preact[\\/](?!hooks|jsx-runtime)|lucide-react)/],
  ['dom', /node_modules[\\/](preact[\\/](hooks|jsx-runtime)|zustand|use-sync-external-store)/],
];

export function vendorGroupOf(id: string): string | undefined {
  for (const [group, test] of vendorGroups) {
    if (test.test(id)) return `vendor-${group}`;
  }
  return undefined;
}

export default defineConfig({
  plugins: [preact(), tailwindcss()],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    target: 'es2022',
    modulePreload: { polyfill: false },
    assetsInlineLimit: 0,
    // The media library is one deliberate chunk of about 570 kB.
    chunkSizeWarningLimit: 700,
    rollupOptions: {
      output: {
        manualChunks: (id: string) => vendorGroupOf(id),
        entryFileNames: 'assets/index-[hash].js',
        chunkFileNames: 'assets/[name]-[hash].js',
        assetFileNames: 'assets/[name]-[hash][extname]',
      },
    },
  },
  server: { host: '127.0.0.1', port: 5173, strictPort: true },
});
