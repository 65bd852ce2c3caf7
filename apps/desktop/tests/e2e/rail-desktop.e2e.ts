// The server rail at the smallest window the desktop app allows (960 x 640 at 125 % zoom), in the
// real executable, light and dark: with more servers than fit, the column shows that more lie
// below it (and above, once scrolled), and a rail button reached by the keyboard is scrolled clear
// of the column's edges.

import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { desktopBinary, restoreSession, screenShown, type DevToolsPage } from './harness/desktop';
import { desktopJourneyPerFile } from './harness/desktopJourney';

const bin = desktopBinary();
const SCREEN_TIMEOUT_MS = 20_000;
/** The strip of the column that fades out where more lies beyond it. */
const FADE_PX = 28;

const desktop = desktopJourneyPerFile();

interface Column {
  overflowing: boolean;
  /** The fades over the column's ends show. */
  moreAbove: boolean;
  moreBelow: boolean;
  scrollTop: number;
  /** The thumb beside the column, from the column's top, when it shows. */
  thumb: { top: number; height: number } | null;
}

const COLUMN = `(() => {
  const column = document.querySelector('[data-part="rail-scroll"]');
  const shown = (part) => getComputedStyle(document.querySelector('[data-part="' + part + '"]')).visibility === 'visible';
  return {
    overflowing: column.scrollHeight > column.clientHeight + 1,
    moreAbove: shown('rail-fade-top'),
    moreBelow: shown('rail-fade-bottom'),
    scrollTop: column.scrollTop,
    thumb: (() => {
      const thumb = document.querySelector('[data-part="rail-thumb"]');
      if (!thumb || thumb.hidden) return null;
      const t = thumb.getBoundingClientRect();
      return { top: t.top - column.getBoundingClientRect().top, height: t.height };
    })(),
  };
})()`;

/** How far the focused element lies inside the rail's column, top and bottom (negative: cut off). */
const FOCUS_CLEARANCE = `(() => {
  const focused = document.activeElement;
  const column = document.querySelector('[data-part="rail-scroll"]');
  if (!focused || !column.contains(focused)) return null;
  const f = focused.getBoundingClientRect();
  const c = column.getBoundingClientRect();
  return { label: focused.getAttribute('aria-label'), top: f.top - c.top, bottom: c.bottom - f.bottom };
})()`;

async function shoot(page: DevToolsPage, name: string): Promise<void> {
  const dir = process.env.TOMIZA_SHOT_DIR;
  if (dir) await writeFile(join(dir, `${name}.png`), await page.screenshot());
}

describe.skipIf(!bin)('the server rail at the smallest window of the desktop app', () => {
  it.each(['cloud', 'twilight'])('%s palette: the column shows what lies beyond it, and the keyboard scrolls a hidden server into view', async (theme) => {
    const names = ['Akşam Ligi', 'Bronz Takımı', 'CS Türkiye', 'Dota Gecesi', 'Efsane Klan', 'Fortnite Dostları'];
    desktop.service.control.seed({ servers: names.map((name) => ({ name, owner: 'demo' })) });
    const app = await desktop.start();
    const page = app.devtools;
    await page.send('Emulation.setDeviceMetricsOverride', { width: 960, height: 640, deviceScaleFactor: 1, mobile: false });
    await restoreSession(page, desktop.service.url, desktop.service.control.issueTokens('demo'), SCREEN_TIMEOUT_MS);
    await page.evaluate(`(() => { localStorage.setItem('tomiza_theme', '${theme}'); localStorage.setItem('tomiza_zoom', '125'); })()`);
    await page.reload();
    await page.waitFor(screenShown('signed-in'), SCREEN_TIMEOUT_MS);
    await page.waitFor(`document.querySelectorAll('[data-part="rail-server"]').length >= ${names.length}`, SCREEN_TIMEOUT_MS);
    await shoot(page, `rail-${theme}-top`);

    const top = await page.evaluate<Column>(COLUMN);
    expect(top).toMatchObject({ overflowing: true, moreAbove: false, moreBelow: true });
    expect(top.thumb).toMatchObject({ top: 0 });
    expect(top.thumb!.height).toBeGreaterThanOrEqual(24);

    // From the home button the keyboard walks down the column; each button it reaches is scrolled
    // clear of the faded strips, the last server included, which starts out of view.
    await page.evaluate(`document.querySelector('[data-part="rail-home"]').focus()`);
    const last = ` – ${names.at(-1)}`;
    const seen: { label: string; top: number; bottom: number }[] = [];
    for (let i = 0; i < 20 && !seen.at(-1)?.label.endsWith(last); i += 1) {
      await page.press('Tab');
      const clearance = await page.evaluate<{ label: string; top: number; bottom: number } | null>(FOCUS_CLEARANCE);
      if (clearance) seen.push(clearance);
    }
    expect(seen.at(-1)?.label).toMatch(new RegExp(`${last}$`));
    const column = await page.evaluate<Column>(COLUMN);
    expect(column.scrollTop).toBeGreaterThan(0);
    expect(column.moreAbove).toBe(true);
    expect(column.thumb!.top).toBeGreaterThan(top.thumb!.top);
    // The ring eases in with the button's own transition.
    await new Promise((resolve) => setTimeout(resolve, 300));
    await shoot(page, `rail-${theme}-focused`);
    const hidden = seen.filter(({ top, bottom }) => top < FADE_PX - 1 && column.moreAbove || bottom < FADE_PX - 1);
    expect(hidden, JSON.stringify(seen)).toEqual([]);
  });
});
