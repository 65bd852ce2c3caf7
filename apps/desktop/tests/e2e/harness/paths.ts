import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

/** apps/desktop, whatever the working directory of the test run. */
export const appDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
// TOMIZA_DIST points the journeys at another build of the interface, so two checkouts' runs on one
// machine do not build into each other's folder.
export const distDir = process.env.TOMIZA_DIST || join(appDir, 'dist');
