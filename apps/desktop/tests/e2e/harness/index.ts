import type { Browser } from 'playwright-core';
import { startFakeService, type FakeService } from '../../fake-service/index.mjs';
import { launchBrowser } from './browser';
import { ensureDist } from './build';
import { openApp, type AppPage, type OpenAppOptions } from './page';
import { serveStatic, type StaticServer } from './staticServer';

export { CHROMIUM_ARGS, CHROMIUM_PATH, launchBrowser } from './browser';
export { bundleModule, ensureDist } from './build';
export type { FakeHostOptions, HostCall, HostRejection } from './fakeHost';
export { openApp, type AppPage, type OpenAppOptions } from './page';
export { headerOf, waitForRequest } from './requests';
export { serveStatic, type StaticServer } from './staticServer';

export interface Journey {
  browser: Browser;
  service: FakeService;
  app: StaticServer;
  /** opens the interface pointed at the fake service */
  open(options?: Omit<OpenAppOptions, 'appUrl' | 'serviceUrl'> & { serviceUrl?: string }): Promise<AppPage>;
  close(): Promise<void>;
}

/**
 * Everything one journey file needs: the built interface on a loopback port, the fake service on
 * another (so every request is cross-origin, as from the desktop host), and a browser.
 */
export async function startJourney(options: { mounts?: Record<string, string>; accessTtlMs?: number } = {}): Promise<Journey> {
  const dist = ensureDist();
  const service = await startFakeService({ accessTtlMs: options.accessTtlMs });
  const app = await serveStatic(dist, options.mounts);
  const browser = await launchBrowser();
  return {
    browser,
    service,
    app,
    open: (openOptions = {}) => openApp(browser, { serviceUrl: service.url, ...openOptions, appUrl: app.url }),
    async close() {
      await browser.close();
      await app.close();
      await service.close();
    },
  };
}
