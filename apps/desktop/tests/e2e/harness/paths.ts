import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

/** apps/desktop, whatever the working directory of the test run. */
export const appDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
export const distDir = join(appDir, 'dist');
