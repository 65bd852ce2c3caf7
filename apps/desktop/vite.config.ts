import { defineConfig } from 'vite';
import preact from '@preact/preset-vite';
import tailwindcss from '@tailwindcss/vite';
import { interfaceFonts } from './src/styles/interfaceFonts.ts';
import { legacyColorFallbacks } from './src/styles/legacyColorFallbacks.ts';
import { layerBlocks } from './src/styles/layerBlocks.ts';

// The scripts the host embeds: the application's first script (what the sign-in screen needs),
// the signed-in part that it loads after the first paint (signedInApp-<hash>.js), three library
// groups named "vendor-<group>-<hash>.js", and the key-pair library of the device keys. The host's
// asset table keys on the file names and hashes every script for the page's policy, whatever their
// number. Only the UI core and the DOM entry load at start; the media library on the first join.
const vendorGroups: ReadonlyArray<[group: string, test: RegExp]> = [
  // The UI core with its hooks and the compat layer (what the icons and the store import as
  // "react"): the compat layer needs the hooks, so splitting them off would make two chunks import
  // each other. The icons go with the screens that draw them, so the first script holds only the
  // sign-in screen's few.
  ['ui', /node_modules[\\/]preact[\\/](?!jsx-runtime)/],
  // The element factory that every rendered tree goes through, and the store.
  ['dom', /node_modules[\\/](preact[\\/]jsx-runtime|zustand|use-sync-external-store)/],
  // The media library, with the one module of the interface that picks its values for the room
  // engine, which loads this script on the first join (src/media/mediaLibrary.ts).
  [
    'livekit',
    /node_modules[\\/](livekit-client|@livekit|livekit-|loglevel|events|sdp-transform|ua-parser-js|tslib|webrtc-adapter|sdp|jose|@bufbuild)[\\/]|[\\/]src[\\/]media[\\/]mediaLibraryValues\.ts$/,
  ],
];

// The kit's index only re-exports. Read as free of side effects, it no longer makes the whole kit
// part of the first script when the sign-in screen takes a few parts from it (the dialog and its
// focus trap would load at start otherwise).
const reexportingIndex = /[\\/]src[\\/]ui[\\/]index\.ts$/;

export function vendorGroupOf(id: string): string | undefined {
  for (const [group, test] of vendorGroups) {
    if (test.test(id)) return `vendor-${group}`;
  }
  return undefined;
}

export default defineConfig({
  plugins: [interfaceFonts(), preact(), tailwindcss(), legacyColorFallbacks(), layerBlocks()],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    target: 'es2022',
    // The desktop host's engine is Chromium 102: the stylesheet is lowered for it where the CSS
    // tools can (colour spaces, nesting, newer selectors); the theme gives explicit colours and
    // legacyColorFallbacks translucent ones where they cannot.
    cssTarget: 'chrome102',
    modulePreload: { polyfill: false },
    // Every asset is a file of its own: the page's policy refuses fonts from data URLs.
    assetsInlineLimit: 0,
    // The media library is one deliberate chunk of about 570 kB.
    chunkSizeWarningLimit: 700,
    rollupOptions: {
      treeshake: { moduleSideEffects: (id: string) => !reexportingIndex.test(id) },
      output: {
        // Every group reaches the UI core through its imports, and a group takes the modules it
        // imports along with it; so the groups claim their modules in a fixed order (the UI core
        // first, then the DOM entry with the store, then the media library), or the store's group
        // would carry the UI core away.
        codeSplitting: {
          groups: vendorGroups.map(([group, test], index) => ({
            name: `vendor-${group}`,
            test,
            priority: vendorGroups.length - index,
          })),
        },
        entryFileNames: 'assets/index-[hash].js',
        chunkFileNames: 'assets/[name]-[hash].js',
        assetFileNames: 'assets/[name]-[hash][extname]',
      },
    },
  },
  server: { host: '127.0.0.1', port: 5173, strictPort: true },
});
