import type { Browser } from 'playwright-core';
import { startFakeService, type FakeService } from '../../fake-service/index.mjs';
import { launchBrowser } from './browser';
import { ensureDist } from './build';
import { openApp, type AppPage, type OpenAppOptions } from './page';
import { serveStatic, type StaticServer } from './staticServer';

export interface Journey {
  browser: Browser;
  service: FakeService;
  app: StaticServer;
  /** opens the interface pointed at the fake service */
  open(options?: Omit<OpenAppOptions, 'appUrl' | 'serviceUrl'> & { serviceUrl?: string }): Promise<AppPage>;
  close(): Promise<void>;
}

export interface RenewableJourney extends Journey {
  /**
   * Replaces the fake service by a fresh one on another port. A page closed as it sent a request
   * may still send it; it then reaches the old port, where nothing answers, never the new world.
   */
  renewService(): Promise<void>;
}

export interface JourneyOptions {
  /** further folders the static server serves, by URL prefix */
  mounts?: Record<string, string>;
  /** how long the fake service's access tokens live */
  accessTtlMs?: number;
  /** further Chromium flags, such as a fake microphone */
  browserArgs?: string[];
}

/**
 * Everything one journey file needs: the built interface on a loopback port, the fake service on
 * another (so every request is cross-origin, as from the desktop host), and a browser.
 */
export async function startJourney(options: JourneyOptions = {}): Promise<RenewableJourney> {
  const dist = ensureDist();
  let service = await startFakeService({ accessTtlMs: options.accessTtlMs });
  const app = await serveStatic(dist, options.mounts);
  const browser = await launchBrowser(options.browserArgs);
  return {
    browser,
    get service() {
      return service;
    },
    app,
    open: (openOptions = {}) => openApp(browser, { serviceUrl: service.url, ...openOptions, appUrl: app.url }),
    async renewService() {
      await service.close();
      service = await startFakeService({ accessTtlMs: options.accessTtlMs });
    },
    async close() {
      await browser.close();
      await app.close();
      await service.close();
    },
  };
}
