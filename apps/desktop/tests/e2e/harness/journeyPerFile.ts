import { afterAll, afterEach, beforeAll } from 'vitest';
import type { AppPage } from './page';
import { startJourney, type Journey, type JourneyOptions, type RenewableJourney } from './journey';

export interface FileJourney extends Journey {
  /** Hands over a page to be closed when the current test ends; answers the page. */
  keep(app: AppPage): AppPage;
}

/**
 * One journey for a whole test file: started before its first test and closed after its last.
 * Each test starts clean: the pages it kept are closed and the fake service is replaced by a fresh
 * one after it.
 * The answer stands for the journey at once, though the journey exists only once the file's
 * hooks have run, so it is for use inside tests and hooks.
 */
export function journeyPerFile(options: JourneyOptions = {}): FileJourney {
  let started: RenewableJourney | undefined;
  const kept: AppPage[] = [];
  const current = (): RenewableJourney => {
    if (!started) throw new Error('the journey starts before the first test; use it inside tests and hooks');
    return started;
  };

  beforeAll(async () => {
    started = await startJourney(options);
  });
  afterEach(async () => {
    await Promise.all(kept.splice(0).map((app) => app.close()));
    await started?.renewService();
  });
  afterAll(async () => {
    await started?.close();
  });

  return {
    get browser() {
      return current().browser;
    },
    get service() {
      return current().service;
    },
    get app() {
      return current().app;
    },
    open: (openOptions) => current().open(openOptions),
    close: () => current().close(),
    keep(app) {
      kept.push(app);
      return app;
    },
  };
}
