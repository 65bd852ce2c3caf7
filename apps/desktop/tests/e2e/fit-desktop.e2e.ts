// The fit of the smallest window in the real desktop executable, whose engine (Chromium 102) lays out
// placeholders and wrapping rows its own way: at 960 x 640, at 100 % and 125 % zoom, light and dark,
// the composer's hint keeps to one line with an ellipsis, the own bar shows the whole name and status
// with a badge equipped, and "Arkadaşlar" stays inside the sidebar header.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DEMO_PASSWORD, startFakeService, type FakeService } from '../fake-service/index.mjs';
import { desktopBinary, pointAtService, screenShown, startDesktop, typeSignIn, type DesktopApp } from './harness/desktop';

const bin = desktopBinary();
const TIMEOUT_MS = 20_000;

interface Fit {
  placeholderOverflow: string;
  oneLine: boolean;
  name: [number, number];
  status: [number, number];
  friendsInside: boolean;
}

const MEASURE = `(() => {
  const input = document.querySelector('[data-part="composer-input"]');
  const name = document.querySelector('[data-part="own-name"]');
  const status = document.querySelector('[data-part="own-status"]');
  const friends = document.querySelector('[data-part="friends-button"]').getBoundingClientRect();
  const header = document.querySelector('[data-part="home-sidebar"] header').getBoundingClientRect();
  return {
    placeholderOverflow: getComputedStyle(input, '::placeholder').textOverflow,
    oneLine: input.getBoundingClientRect().height <= parseFloat(getComputedStyle(input).minHeight) + 1,
    name: [name.scrollWidth, name.clientWidth],
    status: [status.scrollWidth, status.clientWidth],
    friendsInside: friends.left >= header.left && friends.right <= header.right,
  };
})()`;

describe.skipIf(!bin)('fit of the smallest window in the desktop app', () => {
  let service: FakeService;
  let app: DesktopApp | null = null;

  beforeAll(async () => {
    service = await startFakeService();
    const demo = service.control.users().find((u: { username: string }) => u.username === 'demo');
    const state = service.control.state as { users: Map<string, { cosmetics: { badge_label: string | null } }> };
    const user = demo ? state.users.get(demo.id) : undefined;
    if (user) user.cosmetics.badge_label = 'VIP';
    app = await startDesktop();
    await app.devtools.failRequests('http://127.0.0.1:8080/*');
    await pointAtService(app.devtools, service.url);
    await app.devtools.reload();
    await app.devtools.waitFor(screenShown('auth'), TIMEOUT_MS);
    await typeSignIn(app.devtools, 'demo', DEMO_PASSWORD);
    await app.devtools.waitFor(screenShown('signed-in'), TIMEOUT_MS);
  });
  afterAll(async () => {
    await app?.close();
    await service?.close();
  });

  it.each([
    ['cloud', '100'],
    ['twilight', '125'],
  ])('%s palette, zoom %s', async (theme, zoom) => {
    const page = app!.devtools;
    await page.send('Emulation.setDeviceMetricsOverride', { width: 960, height: 640, deviceScaleFactor: 1, mobile: false });
    await page.evaluate(`(() => { localStorage.setItem('tomiza_theme', '${theme}'); localStorage.setItem('tomiza_zoom', '${zoom}'); })()`);
    await page.reload();
    await page.waitFor(screenShown('signed-in'), TIMEOUT_MS);
    await page.waitFor(`document.querySelector('[data-part="conversation-list"] button') && document.querySelector('[data-part="own-bar"]')?.textContent.includes('VIP')`, TIMEOUT_MS);
    await page.click('[data-part="conversation-list"] button');
    await page.waitFor(`document.querySelector('[data-part="composer-input"]')`, TIMEOUT_MS);
    const fit = await page.evaluate<Fit>(MEASURE);
    expect(fit.placeholderOverflow).toBe('ellipsis');
    expect(fit.oneLine).toBe(true);
    expect(fit.name[0]).toBeLessThanOrEqual(fit.name[1]);
    expect(fit.status[0]).toBeLessThanOrEqual(fit.status[1]);
    expect(fit.friendsInside).toBe(true);
  });
});
