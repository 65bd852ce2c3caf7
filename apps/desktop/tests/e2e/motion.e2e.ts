// Someone who asked the system for less motion (prefers-reduced-motion: reduce) sees nothing
// decorative move: the sign-in screen's floating pictures, level bars and typing dots stand still,
// the carousel stays on its slide, and a dialog appears at once. Without the request the same
// screens move, so the journey shows the difference, not a page that never moved. In Chromium
// against the fake service.

import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { journeyPerFile } from './harness';
import { openSignedIn, UI_TIMEOUT_MS } from './shellSupport';
import { openSignInPage, showsScreen } from './signinSupport';

const journey = journeyPerFile();

/** The running animations that never end (the decorative kind), by the class of what they move. */
const endlessAnimations = (page: Page) =>
  page.evaluate(() =>
    document
      .getAnimations()
      .filter((a) => a.playState === 'running' && a.effect?.getComputedTiming().iterations === Infinity)
      .map((a) => ((a.effect as KeyframeEffect | null)?.target as Element | null)?.getAttribute('class') ?? ''),
  );

/**
 * From now on, notes how long the longest one-off animation of what `selector` finds lasts, read as
 * the page changes: an entrance of a few hundred ms may be over before a loaded machine lets the
 * journey look. Answers how to read the longest noted, in ms.
 */
async function noteEntrance(page: Page, selector: string): Promise<() => Promise<number>> {
  await page.evaluate((watched) => {
    const noted = window as unknown as { __longestEntrance: number };
    noted.__longestEntrance = 0;
    new MutationObserver(() => {
      noted.__longestEntrance = Math.max(
        noted.__longestEntrance,
        ...(document.querySelector(watched)?.getAnimations() ?? [])
          .map((a) => a.effect?.getComputedTiming())
          .filter((t) => t !== undefined && t.iterations !== Infinity)
          .map((t) => Number(t!.activeDuration)),
      );
    }).observe(document.body, { subtree: true, childList: true, attributes: true });
  }, selector);
  return () => page.evaluate(() => (window as unknown as { __longestEntrance: number }).__longestEntrance);
}

const slide = (page: Page) => page.locator('section[data-slide]').getAttribute('data-slide');

describe.each([
  { motion: 'reduce' as const, moves: false },
  { motion: 'no-preference' as const, moves: true },
])('with prefers-reduced-motion: $motion', ({ motion, moves }) => {
  it(moves ? 'the sign-in screen\'s pictures move' : 'the sign-in screen stands still, the carousel on its slide', async () => {
    const app = journey.keep(await openSignInPage(journey));
    await app.page.emulateMedia({ reducedMotion: motion });
    // The page's timers run on a clock the journey moves on, so a full turn of the carousel takes no waiting.
    await app.page.clock.install();
    await app.page.reload();
    await showsScreen(app.page, 'auth');
    // The slide with the level bars and the typing dots.
    await app.page.getByRole('button', { name: 'Adım 2' }).click();
    await app.page.mouse.move(2, 2);
    await app.page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    const moving = await endlessAnimations(app.page);
    if (moves) {
      expect(moving.length).toBeGreaterThan(0);
    } else {
      expect(moving).toEqual([]);
      // A full turn of the carousel and more: it stays where the user put it.
      await app.page.clock.fastForward(6_000);
      expect(await slide(app.page)).toBe('2');
    }
  });

  it(moves ? 'a dialog glides in' : 'a dialog appears at once', async () => {
    const { page } = journey.keep(await openSignedIn(journey));
    await page.emulateMedia({ reducedMotion: motion });
    const longestEntrance = await noteEntrance(page, '[data-modal="settings"]');
    await page.locator('[data-part="rail"]').getByRole('button', { name: 'Ayarlar, Temalar, 2FA ve Destek' }).click();
    await page.locator('[data-modal="settings"]').waitFor({ timeout: UI_TIMEOUT_MS });
    const longest = await longestEntrance();
    if (moves) expect(longest).toBeGreaterThan(100);
    else expect(longest).toBeLessThanOrEqual(1);
  });
});
