// Nothing the user needs is cut off or covered: at the smallest window (960 x 640), the default one
// (1280 x 800) and at 125 % zoom the sidebar's heading stays whole beside or above "Arkadaşlar" and
// its badge, the welcome tiles hold their words, the composer's hint stays on one line, the own bar
// shows the whole name and status (a badge equipped) and keeps its buttons beside them at 100 %, the
// two-factor button keeps to one line, and the update banner leaves the rail's buttons free. In
// Chromium against the fake service.

import { describe, expect, it } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { journeyPerFile } from './harness';
import { eventually, openSignedIn, shoot } from './shellSupport';

const journey = journeyPerFile();

const SIZES = [
  { name: '960x640 at 100 %', width: 960, height: 640, zoom: '100' },
  { name: '960x640 at 125 %', width: 960, height: 640, zoom: '125' },
  { name: '1280x800 at 100 %', width: 1280, height: 800, zoom: '100' },
  { name: '1280x800 at 125 %', width: 1280, height: 800, zoom: '125' },
  { name: '1366x768 at 100 %', width: 1366, height: 768, zoom: '100' },
];

/** Whether the element shows all of its content: nothing clipped inside it, nothing past its box. */
const fitsInside = async (locator: Locator, container: Locator) =>
  locator.evaluate((element, box) => {
    const own = element.getBoundingClientRect();
    const outer = (box as Element).getBoundingClientRect();
    // Words kept for screen readers only sit in a one-pixel box that clips them on purpose.
    const clipped = [element, ...element.querySelectorAll('*')].some(
      (e) => e.getBoundingClientRect().width > 1 && e.scrollWidth > e.clientWidth + 1 && getComputedStyle(e).overflowX !== 'visible',
    );
    return !clipped && own.left >= outer.left - 0.5 && own.right <= outer.right + 0.5 && own.top >= outer.top - 0.5 && own.bottom <= outer.bottom + 0.5;
  }, await container.elementHandle());

const notTruncated = (locator: Locator) => locator.evaluate((element) => element.scrollWidth <= element.clientWidth + 1);

/** Texts inside the element wider than their box, clipped or spilling over: none when every word fits. */
const overflowingTexts = (locator: Locator) =>
  locator.evaluate((element) =>
    [element, ...element.querySelectorAll('*')].filter((e) => e.scrollWidth > e.clientWidth + 1).map((e) => e.textContent?.trim() ?? ''),
  );

async function openAt(size: (typeof SIZES)[number]): Promise<Page> {
  const { page } = journey.keep(await openSignedIn(journey, { storage: { tomiza_zoom: size.zoom } }));
  await page.setViewportSize({ width: size.width, height: size.height });
  return page;
}

function equipBadge(label: string) {
  const demo = journey.service.control.users().find((u: { username: string }) => u.username === 'demo');
  const state = journey.service.control.state as { users: Map<string, { cosmetics: { badge_label: string | null } }> };
  const user = demo ? state.users.get(demo.id) : undefined;
  if (!user) throw new Error('no demo user');
  user.cosmetics.badge_label = label;
}

describe.each(SIZES)('fit at $name', (size) => {
  it('keeps "Arkadaşlar" and its badge inside the sidebar header', async () => {
    const page = await openAt(size);
    const badge = page.locator('[data-part="friend-requests-badge"]');
    await eventually(() => badge.count()).toBe(1);
    const header = page.locator('[data-part="home-sidebar"] header');
    await shoot(page, `fit-sidebar-${size.width}-${size.zoom}`);
    expect(await fitsInside(page.locator('[data-part="friends-button"]'), header)).toBe(true);
    expect(await fitsInside(badge, header)).toBe(true);
    expect(await notTruncated(header.getByRole('heading', { name: 'Sohbetler' }))).toBe(true);
  });

  it('keeps every word of the welcome tiles inside them', async () => {
    const page = await openAt(size);
    const tiles = page.locator('[data-part="welcome"] [data-tile]');
    await eventually(() => tiles.count()).toBe(3);
    await shoot(page, `fit-welcome-${size.width}-${size.zoom}`);
    for (const tile of await tiles.all()) expect(await overflowingTexts(tile)).toEqual([]);
  });

  it('shows the whole name and status in the own bar, with a badge equipped', async () => {
    equipBadge('VIP');
    const page = await openAt(size);
    const bar = page.locator('[data-part="own-bar"]');
    await eventually(() => bar.getByText('VIP', { exact: true }).count()).toBe(1);
    await shoot(page, `fit-own-bar-${size.width}-${size.zoom}`);
    expect(await notTruncated(bar.locator('[data-part="own-name"]'))).toBe(true);
    expect(await notTruncated(bar.locator('[data-part="own-status"]'))).toBe(true);
    expect(await fitsInside(bar.getByText('VIP', { exact: true }), bar)).toBe(true);
  });

  it('keeps the composer\'s hint on one line, cut with an ellipsis, its whole text as the title', async () => {
    const page = await openAt(size);
    await page.locator('[data-part="conversation-list"] [data-conversation-id]').first().click();
    const input = page.locator('[data-part="composer-input"]');
    await eventually(() => input.count()).toBe(1);
    const placeholder = await input.getAttribute('placeholder');
    await shoot(page, `fit-composer-${size.width}-${size.zoom}`);
    expect(await input.getAttribute('title')).toBe(placeholder);
    const lines = await input.evaluate((element) => {
      const style = getComputedStyle(element, '::placeholder');
      // The box grows with its content, the hint included: one line keeps it at its least height.
      const oneLine = element.getBoundingClientRect().height <= parseFloat(getComputedStyle(element).minHeight) + 1;
      return { whiteSpace: style.whiteSpace, overflow: style.textOverflow, oneLine };
    });
    expect(lines).toEqual({ whiteSpace: 'nowrap', overflow: 'ellipsis', oneLine: true });
  });

  it('keeps "Doğrula & Aç" on one line', async () => {
    const page = await openAt(size);
    await page.getByRole('button', { name: 'Ayarlar, Temalar, 2FA ve Destek' }).click();
    await page.getByRole('tab', { name: '2FA, Bağlantılar & Erişim' }).click();
    await page.getByRole('button', { name: 'QR Kodu Oluştur' }).click();
    const button = page.getByRole('button', { name: 'Doğrula & Aç' });
    await eventually(() => button.count()).toBe(1);
    const lineHeight = await button.evaluate((element) => parseFloat(getComputedStyle(element).lineHeight));
    const contentHeight = await button.evaluate((element) => {
      const style = getComputedStyle(element);
      return element.getBoundingClientRect().height - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    });
    await shoot(page, `fit-two-factor-${size.width}-${size.zoom}`);
    expect(contentHeight).toBeLessThan(lineHeight * 1.5);
    expect(await notTruncated(button)).toBe(true);
  });
});

/** The width the element is drawn at, in CSS pixels of the page. */
const drawnWidth = (locator: Locator) => locator.evaluate((element) => element.getBoundingClientRect().width);

/** The field keeps room for words: about 200 px are what a short sentence needs to be seen while typed. */
const FIELD_MIN_PX = 190;

describe.each(SIZES)('conversation header and composer at $name', (size) => {
  it.each([
    ['a direct conversation', 'Zeynep Arslan', 'Zeynep Arslan'],
    ['a server channel', null, 'genel'],
  ])('%s keeps its name in view and the field its room', async (_kind, conversation, name) => {
    const page = await openAt(size);
    if (conversation) {
      await page.locator('[data-part="conversation-list"] [data-conversation-id]', { hasText: conversation }).first().click();
    } else {
      await page.locator('[data-part="rail-server"][aria-label$=" – Valorant TR"]').click();
      await page.locator('[data-part="text-channels"] button', { hasText: name }).first().click();
    }
    const title = page.locator('[data-part="conversation-title"]');
    await eventually(() => title.textContent()).toContain(name);
    await shoot(page, `fit-header-${conversation ? 'dm' : 'channel'}-${size.width}-${size.zoom}`);
    // The whole name, or a good part of it when it is long, stays on the screen.
    const shown = await title.evaluate((element) => ({ visible: element.clientWidth, whole: element.scrollWidth }));
    expect(shown.visible, JSON.stringify(shown)).toBeGreaterThanOrEqual(Math.min(shown.whole, 80));
    expect(await drawnWidth(page.locator('[data-part="composer-input"]'))).toBeGreaterThanOrEqual(FIELD_MIN_PX);
  });
});

describe('own bar at 100 %', () => {
  // The demo account's name and "@demo • Durum seç" share the line with the four buttons, whole.
  it.each(SIZES.filter((size) => size.zoom === '100'))('keeps its buttons beside the name and status at $name', async (size) => {
    const page = await openAt(size);
    const bar = page.locator('[data-part="own-bar"]');
    await eventually(() => bar.count()).toBe(1);
    const sameRow = await bar.evaluate((element) => {
      const [who, buttons] = [...element.children].map((child) => child.getBoundingClientRect());
      return buttons.top < who.bottom && buttons.bottom > who.top;
    });
    await shoot(page, `fit-own-bar-row-${size.width}-${size.zoom}`);
    expect(sameRow).toBe(true);
    expect(await notTruncated(bar.locator('[data-part="own-name"]'))).toBe(true);
    expect(await notTruncated(bar.locator('[data-part="own-status"]'))).toBe(true);
  });
});

describe('update banner', () => {
  it.each(SIZES)('leaves every rail and voice dock button usable at $name', async (size) => {
    const { page, emitHostEvent } = journey.keep(
      await openSignedIn(journey, { storage: { tomiza_zoom: size.zoom }, host: {} }),
    );
    await page.setViewportSize({ width: size.width, height: size.height });
    await emitHostEvent('tomiza://update-ready', { version: '9.9.9', installer_path: '/tmp/Tomiza-9.9.9-setup.exe', announcement: 'Yeni sürüm hazır, yeniden başlatınca kurulur.' });
    const banner = page.locator('[data-part="update-banner"]');
    await eventually(() => banner.count()).toBe(1);
    const covered = await page.locator('nav button, [data-part="voice-dock"] button').evaluateAll((buttons) =>
      buttons
        .filter((button) => {
          const r = button.getBoundingClientRect();
          // Only the buttons the rail shows: its scrolling column hides the ones scrolled out of view.
          const column = button.closest('nav')?.querySelector('[data-part="rail-scroll"]') ?? button.closest('nav');
          const view = column?.contains(button) ? column.getBoundingClientRect() : { top: 0, bottom: window.innerHeight };
          if (r.width === 0 || r.top < view.top || r.bottom > view.bottom || r.top >= window.innerHeight) return false;
          const x = r.left + r.width / 2;
          const y = Math.min(Math.max(r.top + r.height / 2, 0), window.innerHeight - 1);
          const hit = document.elementFromPoint(x, y);
          return !(hit && button.contains(hit));
        })
        .map((button) => button.getAttribute('aria-label') ?? button.getAttribute('title') ?? button.textContent),
    );
    await shoot(page, `fit-update-banner-${size.width}-${size.zoom}`);
    expect(covered).toEqual([]);
  });
});
