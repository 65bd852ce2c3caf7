// The real desktop executable end to end: the embedded interface in its main window on the app's
// own origin, the native bridge, a sign-in against the fake service through real input events, and
// the session still there after the app is closed and started again.

import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { DEMO_PASSWORD, DEMO_USERNAME, startFakeService, type FakeService } from '../fake-service/index.mjs';
import { answerWithin, desktopBinary, pointAtService, restoreSession, screenShown, startDesktop, typeSignIn, visibleWindowNames, type DesktopApp, type DevToolsPage } from './harness/desktop';
import { headerOf, until, waitForRequest } from './harness';

const bin = desktopBinary();
const SCREEN_TIMEOUT_MS = 20_000;

let service: FakeService;
const running: DesktopApp[] = [];

async function start(options: Parameters<typeof startDesktop>[0] = {}): Promise<DesktopApp> {
  const app = await startDesktop(options);
  running.push(app);
  return app;
}

/**
 * The next document of a reload, signed in: the page of the previous document marked itself, so a
 * page without the mark is the new one. The host may drop the connection on the reload; then a new
 * one is made.
 */
async function signedInAfterReload(app: DesktopApp, mark: string, timeoutMs: number): Promise<void> {
  let page: DevToolsPage = app.devtools;
  const state = async () => {
    if (!page.connected) page = await app.reconnect(timeoutMs);
    return answerWithin(5_000, 'the reloaded page', page.evaluate<string>(`window.${mark} ? 'old' : document.querySelector('[data-screen="signed-in"]') ? 'signed-in' : 'loading'`)).catch(
      (error: Error) => (page.connected ? Promise.reject(error) : 'reconnect'),
    );
  };
  await until('the reloaded page to come back signed in', state, (now) => now === 'signed-in', timeoutMs);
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

  it('reloads keeping the cache soon after signing in, five times, and comes back signed in each time', async () => {
    const app = await start();
    await restoreSession(app.devtools, service.url, service.control.issueTokens('demo'), SCREEN_TIMEOUT_MS);
    for (let round = 1; round <= 5; round += 1) {
      const mark = `__beforeReload${round}`;
      await app.devtools.evaluate(`window.${mark} = true`);
      await new Promise((resolve) => setTimeout(resolve, 1_500));
      // As the engine's own reload does: the cached stylesheet is used again.
      void app.devtools.send('Page.reload', { ignoreCache: false }).catch(() => undefined);
      await signedInAfterReload(app, mark, SCREEN_TIMEOUT_MS);
    }
    expect(await close(app)).toBe(0);
  });

  it('a start with an invite link while the app runs hands the link to it and ends; the running app joins', async () => {
    const app = await start();
    await restoreSession(app.devtools, service.url, service.control.issueTokens('demo'), SCREEN_TIMEOUT_MS);
    const owner = service.control.issueTokens('ayse');
    const hub = (await (await fetch(`${service.url}/api/v1/servers`, { headers: { Authorization: `Bearer ${owner.access_token}` } })).json())[0];
    const invite = await (
      await fetch(`${service.url}/api/v1/servers/${hub.id}/invites`, {
        method: 'POST',
        headers: { Authorization: `Bearer ${owner.access_token}`, 'Content-Type': 'application/json' },
        body: '{"expires_in_hours":24}',
      })
    ).json();
    const joins = () => service.control.requests({ prefix: '/api/v1/invites/' }).filter((r) => r.method === 'POST' && r.path === `/api/v1/invites/${invite.code}/join`);

    // Starts that carry no link, or something that is not one, only bring the window forward.
    expect((await app.startAgain([])).code).toBe(0);
    expect((await app.startAgain([`TOMIZA://invite/${invite.code}`])).code).toBe(0);

    const second = await app.startAgain([`tomiza://invite/${invite.code}`]);
    expect(second.code).toBe(0);
    await app.devtools.waitFor(`[...document.querySelectorAll('[data-part="toast"]')].some((t) => t.textContent === '🏰 Davet linki ile ${hub.name} sunucusuna katıldın!')`, SCREEN_TIMEOUT_MS);
    await app.devtools.waitFor(`document.querySelector('[data-part="server-name"]')?.textContent === ${JSON.stringify(hub.name)}`, SCREEN_TIMEOUT_MS);
    expect(joins()).toHaveLength(1);
    // One window and one process: the app that ran is the one that is still running.
    expect(app.stderr()).not.toMatch(/did not answer/);
    expect(await close(app)).toBe(0);
  });

  it("speaks Turkish in the dialogs Qt draws itself: the attach button's file chooser", async () => {
    const app = await start();
    await restoreSession(app.devtools, service.url, service.control.issueTokens('demo'), SCREEN_TIMEOUT_MS);
    // The list arrives after the signed-in screen: a click before it would find nothing.
    await app.devtools.waitFor(`document.querySelector('[data-part="conversation-list"] button')`, SCREEN_TIMEOUT_MS);
    await app.devtools.click('[data-part="conversation-list"] button');
    await app.devtools.waitFor(`document.querySelector('[aria-label="Dosya veya fotoğraf ekle"]')`, SCREEN_TIMEOUT_MS);
    const before = await visibleWindowNames(app.display);
    await app.devtools.click('[aria-label="Dosya veya fotoğraf ekle"]');
    await expect.poll(async () => (await visibleWindowNames(app.display)).filter((name) => !before.includes(name)), { timeout: SCREEN_TIMEOUT_MS }).toEqual(['Aç']);
    expect(await close(app)).toBe(0);
  });
});
