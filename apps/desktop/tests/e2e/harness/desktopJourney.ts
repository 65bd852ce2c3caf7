import { afterAll, afterEach, beforeAll, beforeEach } from 'vitest';
import { startFakeService, type FakeService } from '../../fake-service/index.mjs';
import { startDesktop, type DesktopApp, type DesktopOptions } from './desktop';

export interface DesktopJourney {
  /** the fake service, started before the file's first test */
  readonly service: FakeService;
  /**
   * Starts the desktop executable. One started inside a test is closed when that test ends; one
   * started in a `beforeAll` lives until the file's last test has run.
   */
  start(options?: DesktopOptions): Promise<DesktopApp>;
}

/**
 * The service and app lifetime of one desktop journey file: the fake service starts before the
 * first test and closes after the last, after every app the file started. Call it at the file's
 * top level or in its describe; the hooks do not run when all the tests there are skipped (no
 * desktop executable).
 */
export function desktopJourneyPerFile(): DesktopJourney {
  let service: FakeService | undefined;
  let inTest = false;
  const testApps: DesktopApp[] = [];
  const fileApps: DesktopApp[] = [];
  const closeAll = async (apps: DesktopApp[]) => {
    for (const app of apps.splice(0)) await app.close();
  };

  beforeAll(async () => {
    service = await startFakeService();
  });
  beforeEach(() => {
    inTest = true;
  });
  afterEach(async () => {
    inTest = false;
    await closeAll(testApps);
  });
  afterAll(async () => {
    await closeAll(fileApps);
    await service?.close();
  });

  return {
    get service() {
      if (!service) throw new Error('the fake service starts before the first test; use it inside tests and hooks');
      return service;
    },
    async start(options) {
      const app = await startDesktop(options);
      (inTest ? testApps : fileApps).push(app);
      return app;
    },
  };
}
