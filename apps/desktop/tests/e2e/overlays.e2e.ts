// Pictures and view-once media shown over the whole window, in Chromium: every way of closing them
// leaves a living page, and the overlay stands outside the message list.

import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { rampPng, uploadAs } from './conversationSupport';
import { journeyPerFile, type AppPage } from './harness';
import { openSignedIn, shoot, UI_TIMEOUT_MS } from './shellSupport';

const journey = journeyPerFile();

/** The ways out of a viewer; the click beside it lands in the window's left margin, far from the picture. */
const CLOSINGS: [string, (page: Page) => Promise<void>][] = [
  ['a click beside it', (page) => page.mouse.click(24, 360)],
  ['its close button', (page) => page.locator('[data-part="dialog-close"]').click()],
  ['Escape', (page) => page.keyboard.press('Escape')],
];

async function signedIn(): Promise<AppPage & { crashed: () => boolean }> {
  const app = journey.keep(await openSignedIn(journey));
  let crashed = false;
  app.page.on('crash', () => {
    crashed = true;
  });
  return Object.assign(app, { crashed: () => crashed });
}

async function openConversation(page: Page, title: string): Promise<void> {
  await page.locator('[data-part="conversation-list"] [data-conversation-id]', { hasText: title }).click();
  await page.waitForSelector('[data-part="message-list"] [data-message-id]', { timeout: UI_TIMEOUT_MS });
}

/** The page still answers, still shows the signed-in layout, and holds no overlay. */
async function expectAlive(app: AppPage & { crashed: () => boolean }, overlay: string): Promise<void> {
  await app.page.waitForSelector(overlay, { state: 'detached', timeout: UI_TIMEOUT_MS });
  expect(app.crashed()).toBe(false);
  expect(await app.page.evaluate(() => document.querySelector('[data-screen="signed-in"]') !== null)).toBe(true);
}

const insideList = (page: Page, selector: string) =>
  page.evaluate((s) => document.querySelector(`[data-part="message-list"] ${s}`) !== null, selector);

describe('overlays over the conversation', () => {
  it('the picture of "Klip Arşivi" opens in the lightbox and closes by a click beside it, its button and Escape', async () => {
    const app = await signedIn();
    await openConversation(app.page, 'Klip Arşivi');
    for (const [how, close] of CLOSINGS) {
      await app.page.locator('[data-part="image"]').first().click();
      await app.page.waitForSelector('[data-modal="lightbox"] img', { timeout: UI_TIMEOUT_MS });
      expect(await insideList(app.page, '[data-modal="lightbox"]'), how).toBe(false);
      // A click on the picture itself keeps it open.
      await app.page.locator('[data-part="lightbox-image"]').click();
      expect(await app.page.locator('[data-modal="lightbox"]').count(), how).toBe(1);
      if (how === 'Escape') await shoot(app.page, 'lightbox');
      await close(app.page);
      await expectAlive(app, '[data-modal="lightbox"]');
    }
    expect(app.pageErrors).toEqual([]);
  });

  it('each view-once photo opens in its viewer, closes by a click beside it, its button and Escape, and is spent', async () => {
    const [conversationId] = journey.service.control.seed({ conversations: [{ kind: 'group_dm', title: 'Tek Bakış', members: ['demo', 'kaan'] }] }).conversations;
    for (let i = 0; i < CLOSINGS.length; i += 1) {
      const media = await uploadAs(journey.service, 'kaan', rampPng(200, 160), `view_once_kare${i}.png`, 'image/png');
      journey.service.control.seed({
        messages: [{ conversation_id: conversationId, sender: 'kaan', content: '', message_type: 'media', attachment_ids: [media] } as never],
      });
    }
    const app = await signedIn();
    await openConversation(app.page, 'Tek Bakış');
    for (const [how, close] of CLOSINGS) {
      await app.page.locator('[data-part="view-once"]').first().click();
      await app.page.waitForSelector('[data-modal="view-once-viewer"] img', { timeout: UI_TIMEOUT_MS });
      expect(await insideList(app.page, '[data-modal="view-once-viewer"]'), how).toBe(false);
      if (how === 'Escape') await shoot(app.page, 'view-once-viewer');
      await close(app.page);
      await expectAlive(app, '[data-modal="view-once-viewer"]');
    }
    expect(await app.page.locator('[data-part="view-once-consumed"]').count()).toBe(CLOSINGS.length);
    expect(app.pageErrors).toEqual([]);
  });
});
