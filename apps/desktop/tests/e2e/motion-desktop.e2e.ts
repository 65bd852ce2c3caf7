// Reduced motion in the real desktop executable, whose engine is Chromium 102: with the system's
// request for less motion the sign-in screen has no decorative animation at all; without it they
// are there (paused, as for any window in the background, when the test's window has no focus).

import { beforeAll, describe, expect, it } from 'vitest';
import { desktopBinary, pointAtService, screenShown, type DesktopApp } from './harness/desktop';
import { desktopJourneyPerFile } from './harness/desktopJourney';

const bin = desktopBinary();
const TIMEOUT_MS = 20_000;

const ENDLESS_ANIMATIONS = `document.getAnimations().filter((a) => a.effect.getComputedTiming().iterations === Infinity).length`;

describe.skipIf(!bin)('reduced motion in the desktop app', () => {
  const desktop = desktopJourneyPerFile();
  let app: DesktopApp;

  beforeAll(async () => {
    app = await desktop.start();
    await pointAtService(app.devtools, desktop.service.url);
  });

  it.each([
    { motion: 'reduce', moves: false },
    { motion: 'no-preference', moves: true },
  ])('prefers-reduced-motion: $motion', async ({ motion, moves }) => {
    const page = app.devtools;
    await page.send('Emulation.setEmulatedMedia', { features: [{ name: 'prefers-reduced-motion', value: motion }] });
    await page.reload();
    await page.waitFor(screenShown('auth'), TIMEOUT_MS);
    // The slide with the level bars and the typing dots, with the focus and the pointer elsewhere.
    await page.evaluate(`(() => { document.querySelector('[aria-label="Adım 2"]').click(); document.activeElement?.blur(); })()`);
    const endless = await page.evaluate<number>(ENDLESS_ANIMATIONS);
    if (moves) expect(endless).toBeGreaterThan(0);
    else expect(endless).toBe(0);
  });
});
