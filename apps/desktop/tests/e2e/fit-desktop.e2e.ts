// The fit of the window in the real desktop executable, whose engine (Chromium 102) lays out
// placeholders and wrapping rows its own way: at 960 x 640 and 1280 x 800, at 100 % and 125 % zoom,
// light and dark, the composer's hint keeps to one line with an ellipsis, the own bar shows the whole
// name and status (with a badge equipped, or without one beside its buttons at 100 %), "Sohbetler"
// stays whole and "Arkadaşlar" inside the sidebar header, the welcome tiles hold their words, the
// conversation's name stays in view in its header and the composer's field keeps about 200 px.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DEMO_PASSWORD, startFakeService, type FakeService } from '../fake-service/index.mjs';
import { desktopBinary, pointAtService, resizeWindow, screenShown, startDesktop, typeSignIn, windowGeometry, type DesktopApp } from './harness/desktop';

const bin = desktopBinary();
const TIMEOUT_MS = 20_000;

interface HomeFit {
  headingWhole: boolean;
  friendsInside: boolean;
  name: [number, number];
  status: [number, number];
  ownBarOneRow: boolean;
  tileOverflows: string[];
}

interface ComposerFit {
  placeholderOverflow: string;
  oneLine: boolean;
  fieldWidth: number;
  title: { visible: number; whole: number };
}

const MEASURE_HOME = `(() => {
  const name = document.querySelector('[data-part="own-name"]');
  const status = document.querySelector('[data-part="own-status"]');
  const heading = document.querySelector('[data-part="home-sidebar"] h2');
  const friends = document.querySelector('[data-part="friends-button"]').getBoundingClientRect();
  const header = document.querySelector('[data-part="home-sidebar"] header').getBoundingClientRect();
  const [who, buttons] = [...document.querySelector('[data-part="own-bar"]').children].map((c) => c.getBoundingClientRect());
  const tiles = [...document.querySelectorAll('[data-part="welcome"] [data-tile]')];
  return {
    headingWhole: heading.scrollWidth <= heading.clientWidth + 1,
    friendsInside: friends.left >= header.left && friends.right <= header.right,
    name: [name.scrollWidth, name.clientWidth],
    status: [status.scrollWidth, status.clientWidth],
    ownBarOneRow: buttons.top < who.bottom && buttons.bottom > who.top,
    tileOverflows: tiles.length === 3
      ? tiles.flatMap((t) => [t, ...t.querySelectorAll('*')]).filter((e) => e.scrollWidth > e.clientWidth + 1).map((e) => e.textContent.trim())
      : ['no welcome tiles'],
  };
})()`;

const MEASURE_COMPOSER = `(() => {
  const input = document.querySelector('[data-part="composer-input"]');
  const title = document.querySelector('[data-part="conversation-title"]');
  return {
    placeholderOverflow: getComputedStyle(input, '::placeholder').textOverflow,
    oneLine: input.getBoundingClientRect().height <= parseFloat(getComputedStyle(input).minHeight) + 1,
    fieldWidth: input.getBoundingClientRect().width,
    title: { visible: title.clientWidth, whole: title.scrollWidth },
  };
})()`;

describe.skipIf(!bin)('fit of the window in the desktop app', () => {
  let service: FakeService;
  let app: DesktopApp | null = null;

  const equipBadge = (label: string | null) => {
    const demo = service.control.users().find((u: { username: string }) => u.username === 'demo');
    const state = service.control.state as { users: Map<string, { cosmetics: { badge_label: string | null } }> };
    const user = demo ? state.users.get(demo.id) : undefined;
    if (!user) throw new Error('no demo user');
    user.cosmetics.badge_label = label;
  };

  beforeAll(async () => {
    service = await startFakeService();
    app = await startDesktop();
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
    { theme: 'cloud', zoom: '100', width: 960, height: 640, badge: 'VIP' },
    { theme: 'cloud', zoom: '100', width: 960, height: 640, badge: null },
    { theme: 'twilight', zoom: '100', width: 1280, height: 800, badge: null },
    { theme: 'twilight', zoom: '125', width: 960, height: 640, badge: 'VIP' },
    { theme: 'cloud', zoom: '125', width: 1280, height: 800, badge: 'VIP' },
  ])('$theme palette, zoom $zoom, $width x $height, badge $badge', async ({ theme, zoom, width, height, badge }) => {
    equipBadge(badge);
    const page = app!.devtools;
    await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
    // Each case starts at home: the page would otherwise come back to the conversation the last one opened.
    await page.evaluate(
      `(() => { localStorage.setItem('tomiza_theme', '${theme}'); localStorage.setItem('tomiza_zoom', '${zoom}'); sessionStorage.removeItem('tomiza_session_place'); })()`,
    );
    await page.reload();
    await page.waitFor(screenShown('signed-in'), TIMEOUT_MS);
    const badgeShown = badge ? `.includes('${badge}')` : `.includes('Demo Oyuncu')`;
    await page.waitFor(`document.querySelector('[data-part="conversation-list"] button') && document.querySelector('[data-part="welcome"]') && document.querySelector('[data-part="own-bar"]')?.textContent${badgeShown}`, TIMEOUT_MS);
    const home = await page.evaluate<HomeFit>(MEASURE_HOME);
    expect(home.headingWhole).toBe(true);
    expect(home.friendsInside).toBe(true);
    expect(home.name[0]).toBeLessThanOrEqual(home.name[1]);
    expect(home.status[0]).toBeLessThanOrEqual(home.status[1]);
    expect(home.tileOverflows).toEqual([]);
    if (zoom === '100' && !badge) expect(home.ownBarOneRow).toBe(true);

    await page.click('[data-part="conversation-list"] button');
    await page.waitFor(`document.querySelector('[data-part="composer-input"]')`, TIMEOUT_MS);
    const composer = await page.evaluate<ComposerFit>(MEASURE_COMPOSER);
    expect(composer).toMatchObject({ placeholderOverflow: 'ellipsis', oneLine: true });
    expect(composer.fieldWidth).toBeGreaterThanOrEqual(190);
    expect(composer.title.visible, JSON.stringify(composer.title)).toBeGreaterThanOrEqual(Math.min(composer.title.whole, 80));
  });
});

describe.skipIf(!bin)('the first window on a small screen', () => {
  let app: DesktopApp | null = null;
  afterAll(async () => {
    await app?.close();
  });

  it('at 125 % on a 960 x 640 screen opens wholly on it, with the sign-in card in view, and keeps its least size', async () => {
    app = await startDesktop({ screen: '960x640', env: { QT_SCALE_FACTOR: '1.25' } });
    await app.devtools.waitFor(screenShown('auth'), TIMEOUT_MS);
    const shown = await windowGeometry(app.display, 'Tomiza');
    expect(shown.x).toBeGreaterThanOrEqual(0);
    expect(shown.y).toBeGreaterThanOrEqual(0);
    expect(shown.x + shown.width).toBeLessThanOrEqual(960);
    expect(shown.y + shown.height).toBeLessThanOrEqual(640);
    const card = await app.devtools.evaluate<{ left: number; top: number; right: number; bottom: number; width: number; height: number }>(
      `(() => { const r = document.querySelector('form').getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: innerWidth, height: innerHeight }; })()`,
    );
    expect(card.left).toBeGreaterThanOrEqual(0);
    expect(card.right).toBeLessThanOrEqual(card.width);

    // Made smaller directly (no window manager here to refuse it), it grows back to its least size.
    await resizeWindow(app.display, 'Tomiza', 400, 300);
    await expect.poll(() => windowGeometry(app!.display, 'Tomiza'), { timeout: TIMEOUT_MS }).toMatchObject({ width: shown.width, height: shown.height });
  });
});
