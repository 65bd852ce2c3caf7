// The real desktop executable end to end: the embedded interface in its main window on the app's
// own origin, the native bridge, a sign-in against the fake service through real input events, and
// the session still there after the app is closed and started again.

import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { DEMO_PASSWORD, DEMO_USERNAME, startFakeService, type FakeService } from '../fake-service/index.mjs';
import { desktopBinary, pointAtService, screenShown, startDesktop, typeSignIn, type DesktopApp } from './harness/desktop';
import { headerOf, waitForRequest } from './harness';

const bin = desktopBinary();
const SCREEN_TIMEOUT_MS = 20_000;

let service: FakeService;
const running: DesktopApp[] = [];

async function start(options: Parameters<typeof startDesktop>[0] = {}): Promise<DesktopApp> {
  const app = await startDesktop(options);
  running.push(app);
  // A development service may be running on the machine's default address; never reach it.
  await app.devtools.failRequests('http://127.0.0.1:8080/*');
  return app;
}

async function close(app: DesktopApp): Promise<number | null> {
  running.splice(running.indexOf(app), 1);
  return app.close();
}

describe.skipIf(!bin)('desktop host', () => {
  beforeAll(async () => {
    service = await startFakeService();
  });
  afterEach(async () => {
    await Promise.all(running.splice(0).map((app) => app.close()));
  });
  afterAll(async () => {
    await service?.close();
  });

  it('signs in through the embedded interface and keeps the session across a restart', async () => {
    const first = await start({ args: ['--some-flag', 'tomiza://invite/MASA42'] });
    const page = first.devtools;

    // The interface is served from the executable on its own secure origin, with the policy in the page.
    expect(await page.evaluate<string>('location.href')).toBe('tomiza-app://localhost/index.html');
    expect(await page.evaluate<boolean>('isSecureContext')).toBe(true);
    expect(await page.evaluate<string>(`document.head.firstElementChild.getAttribute('http-equiv')`)).toBe(
      'Content-Security-Policy',
    );

    // The bridge answers in the top frame, with what the command line carried.
    expect(await page.evaluate(`window.__TOMIZA_IPC__.invoke('get_app_metadata', {})`)).toMatchObject({
      app_name: 'Tomiza',
      version: '0.3.0',
    });
    expect(await page.evaluate(`window.__TOMIZA_IPC__.invoke('get_launch_deep_link', {})`)).toBe('tomiza://invite/MASA42');

    // Point the interface at the fake service and boot it afresh.
    await pointAtService(page, service.url);
    await page.reload();
    await page.waitFor(screenShown('auth'), SCREEN_TIMEOUT_MS);

    service.control.clearRequests();
    await typeSignIn(page, DEMO_USERNAME, DEMO_PASSWORD);
    await page.waitFor(screenShown('signed-in'), SCREEN_TIMEOUT_MS);

    // The sign-in crossed origins from the app's own scheme to the service on loopback.
    const login = await waitForRequest(service.control, (r) => r.method === 'POST' && r.path === '/api/v1/auth/login');
    expect(headerOf(login, 'origin')).toBe('tomiza-app://localhost');
    expect(login.body).toMatchObject({ identifier: DEMO_USERNAME, password: DEMO_PASSWORD });

    // The window shows the page at its configured size.
    const shot = await page.screenshot();
    expect(shot.subarray(1, 4).toString()).toBe('PNG');
    expect([shot.readUInt32BE(16), shot.readUInt32BE(20)]).toEqual([1280, 800]);

    // Asked to end by the system, the app closes in order and leaves with code 0.
    expect(await close(first)).toBe(0);

    // Started again on the same data, the interface restores the session by itself.
    const second = await start({ home: first.home });
    await second.devtools.waitFor(screenShown('signed-in'), SCREEN_TIMEOUT_MS);
    expect(await second.devtools.evaluate(`window.__TOMIZA_IPC__.invoke('get_launch_deep_link', {})`)).toBeNull();
    expect(await close(second)).toBe(0);
  });
});
