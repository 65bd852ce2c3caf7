import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { build } from 'vite';
import { appDir, distDir } from './paths';

/**
 * Makes sure the built interface exists. scripts/test builds it before the journeys run; a journey run on
 * its own builds it once when it is missing.
 */
export function ensureDist(): string {
  if (!existsSync(join(distDir, 'index.html'))) {
    const result = spawnSync('npx', ['vite', 'build', '--outDir', distDir, '--emptyOutDir', '--logLevel', 'warn'], { cwd: appDir, stdio: 'inherit' });
    if (result.status !== 0) throw new Error('vite build failed');
  }
  return distDir;
}

/**
 * Bundles one source module of the interface as an ES module, so a journey can load it into the served
 * page's own origin and call it as the interface would.
 * @returns the folder holding `<name>.js`
 */
export async function bundleModule(entry: string, name: string): Promise<string> {
  const outDir = await mkdtemp(join(tmpdir(), 'tomiza-probe-'));
  await build({
    configFile: false,
    root: appDir,
    logLevel: 'warn',
    build: {
      outDir,
      emptyOutDir: true,
      minify: false,
      target: 'es2022',
      lib: { entry: join(appDir, entry), formats: ['es'], fileName: () => `${name}.js` },
    },
  });
  return outDir;
}
