// Forced colours (a high-contrast system theme) in Chromium against the fake service: a focused
// sign-in field keeps a focus indicator (an outline, not only a shadow), and a chosen tab or pressed
// filter is drawn apart from the others by what forced colours keep.

import { describe, expect, it } from 'vitest';
import { journeyPerFile } from './harness';
import { CHOSEN_APART, FOCUS_INDICATOR } from './forcedColorsSupport';
import { openSignedIn, shoot, UI_TIMEOUT_MS } from './shellSupport';

const journey = journeyPerFile();

describe('forced colours', () => {
  it('keep a focus indicator on the sign-in fields', async () => {
    const { page } = journey.keep(await journey.open({ waitUntil: 'domcontentloaded' }));
    await page.emulateMedia({ forcedColors: 'active' });
    await page.waitForSelector('[data-screen="auth"] form input', { timeout: UI_TIMEOUT_MS });
    const found: Record<string, unknown> = {};
    for (const placeholder of ['kuzey_gg veya kuzey@ornek.com', 'Şifreni gir']) {
      await page.getByPlaceholder(placeholder).focus();
      found[placeholder] = ((await page.evaluate(FOCUS_INDICATOR)) as { outline: string }).outline;
    }
    await shoot(page, 'forced-colors-signin');
    console.log(`forced colours, sign-in focus indicators: ${JSON.stringify(found)}`);
    expect(Object.values(found).every((outline) => outline !== 'none')).toBe(true);
  });

  it('draw a chosen tab and a pressed filter apart from the others', async () => {
    const { page } = journey.keep(await openSignedIn(journey));
    await page.emulateMedia({ forcedColors: 'active' });
    const filters = (await page.evaluate(CHOSEN_APART('[data-filter][aria-pressed="true"]', '[data-filter][aria-pressed="false"]'))) as { apart: boolean };
    await page.getByRole('button', { name: 'Ayarlar, Temalar, 2FA ve Destek' }).click();
    await page.waitForSelector('[role="tab"][aria-selected="true"]', { timeout: UI_TIMEOUT_MS });
    const tabs = (await page.evaluate(CHOSEN_APART('[role="tab"][aria-selected="true"]', '[role="tab"][aria-selected="false"]'))) as { apart: boolean };
    await shoot(page, 'forced-colors-settings');
    console.log(`forced colours, chosen apart: filters ${JSON.stringify(filters)}, tabs ${JSON.stringify(tabs)}`);
    expect([filters.apart, tabs.apart]).toEqual([true, true]);
  });
});
