// Forced colours in the real desktop executable (Chromium 102): a focused sign-in field keeps a
// focus indicator, a filled button keeps an edge, and a chosen tab and a pressed filter are drawn
// apart from the others.

import { describe, expect, it } from 'vitest';
import { desktopBinary, focusWindow, restoreSession, screenShown } from './harness/desktop';
import { desktopJourneyPerFile } from './harness/desktopJourney';
import { CHOSEN_APART, FOCUS_INDICATOR, WITHOUT_EDGE } from './forcedColorsSupport';

const bin = desktopBinary();
const SCREEN_TIMEOUT_MS = 20_000;

const desktop = desktopJourneyPerFile();

describe.skipIf(!bin)('forced colours in the desktop app', () => {
  it('keep a focus indicator on the sign-in fields and an edge on a filled button, and draw a chosen tab and a pressed filter apart', async () => {
    const app = await desktop.start();
    const page = app.devtools;
    await page.waitFor(screenShown('auth'), SCREEN_TIMEOUT_MS);
    await focusWindow(app.display, 'Tomiza');
    await page.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
    expect(await page.evaluate<boolean>(`matchMedia('(forced-colors: active)').matches`)).toBe(true);
    const outlines: string[] = [];
    for (const field of ['input[autocomplete="username"]', 'input[autocomplete="current-password"]']) {
      await page.click(field);
      outlines.push((await page.evaluate<{ outline: string }>(FOCUS_INDICATOR)).outline);
    }
    console.log(`desktop app, forced colours, sign-in focus indicators: ${outlines.join(', ')}`);
    expect(outlines.every((outline) => outline !== 'none')).toBe(true);
    expect(await page.evaluate<string[]>(WITHOUT_EDGE('.t-btn-primary, .t-btn-filled'))).toEqual([]);

    await restoreSession(page, desktop.service.url, desktop.service.control.issueTokens('demo'), SCREEN_TIMEOUT_MS);
    await page.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
    await page.waitFor(`document.querySelector('[data-filter][aria-pressed="true"]')`, SCREEN_TIMEOUT_MS);
    const filters = await page.evaluate<{ apart: boolean }>(CHOSEN_APART('[data-filter][aria-pressed="true"]', '[data-filter][aria-pressed="false"]'));
    await page.click('button[aria-label="Ayarlar, Temalar, 2FA ve Destek"]');
    await page.waitFor(`document.querySelector('[role="tab"][aria-selected="true"]')`, SCREEN_TIMEOUT_MS);
    const tabs = await page.evaluate<{ apart: boolean }>(CHOSEN_APART('[role="tab"][aria-selected="true"]', '[role="tab"][aria-selected="false"]'));
    console.log(`desktop app, forced colours, chosen apart: filters ${JSON.stringify(filters)}, tabs ${JSON.stringify(tabs)}`);
    expect([filters.apart, tabs.apart]).toEqual([true, true]);
  });
});
