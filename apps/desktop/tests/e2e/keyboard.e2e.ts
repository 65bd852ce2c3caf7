// Keyboard-only paths through the conversation column, and what a click does after a dialog
// closed by keyboard.

import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { journeyPerFile, waitForRequest } from './harness';
import { dialog } from './communitySupport';
import { eventually, openSignedIn, shoot } from './shellSupport';

/** What holds the focus: a row's message id, a control's data-part or name, or "body". */
const focusName = (page: Page) =>
  page.evaluate(() => {
    const element = document.activeElement as HTMLElement | null;
    if (!element || element === document.body) return 'body';
    if (element.dataset.messageId) return `row:${element.dataset.messageId}`;
    return element.dataset.part ?? element.dataset.action ?? element.getAttribute('aria-label') ?? element.tagName.toLowerCase();
  });

async function openConversation(page: Page, title: string): Promise<string> {
  await page.locator('[data-part="conversation-list"] li', { hasText: title }).first().click();
  await eventually(() => page.locator('[data-part="message-list"] [data-message-id]').count()).toBeGreaterThan(0);
  return (await page.locator('[data-part="conversation"]').getAttribute('data-conversation-id')) ?? '';
}

/** Presses `key` until `reached` holds, at most `limit` times; answers the presses it took. */
async function pressUntil(page: Page, key: string, reached: () => Promise<boolean>, limit: number): Promise<number> {
  for (let presses = 1; presses <= limit; presses += 1) {
    await page.keyboard.press(key);
    if (await reached()) return presses;
  }
  throw new Error(`${key} ${limit} times did not get there; the focus is on ${await focusName(page)}`);
}

const rowId = (page: Page, text: string) => page.locator('[data-part="message-list"] > [data-message-id]', { hasText: text }).getAttribute('data-message-id');

describe('the conversation by keyboard', () => {
  const journey = journeyPerFile();

  it('reaches an own message from the composer, replies to it, and the reply goes out quoting it', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    const conversationId = await openConversation(page, 'Zeynep Arslan');
    const own = await rowId(page, 'Hazırım! Ses kanalına geçiyorum.');
    await page.locator('[data-part="composer-input"]').focus();

    // Back from the composer, the list is a few steps away (its newest row), then one row up.
    await pressUntil(page, 'Shift+Tab', async () => (await focusName(page)).startsWith('row:'), 6);
    await page.keyboard.press('ArrowUp');
    expect(await focusName(page)).toBe(`row:${own}`);
    await shoot(page, 'keyboard-row');

    // The row's bar follows the row: every step on the way stays inside it.
    const seen: string[] = [];
    await pressUntil(
      page,
      'Tab',
      async () => {
        const name = await focusName(page);
        seen.push(name);
        return name === 'Yanıtla';
      },
      12,
    );
    const inside = await page.evaluate((id) => document.activeElement?.closest('[data-message-id]')?.getAttribute('data-message-id') === id, own);
    expect(inside).toBe(true);
    expect(seen).toContain('👍');
    await page.keyboard.press('Enter');
    expect(await focusName(page)).toBe('composer-input');
    await page.keyboard.type('Ben de geliyorum');
    await page.keyboard.press('Enter');
    const sent = await waitForRequest(journey.service.control, (r) => r.method === 'POST' && r.path === `/api/v1/conversations/${conversationId}/messages`);
    expect(sent.body).toMatchObject({ content: 'Ben de geliyorum', reply_to_message_id: own });
    expect(app.pageErrors).toEqual([]);
  });

  it('opens the next card with one click after the last one was closed with Escape', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await openConversation(page, 'Gece Ekibi');
    const sender = (name: string) => page.locator('[data-part="message-list"] [data-message-id] button', { hasText: name }).first();
    for (const name of ['Mert Demir', 'Ayşe Kaya', 'Mert Demir']) {
      await sender(name).click();
      await eventually(() => page.locator('[data-modal="user-card"] h2').allTextContents()).toEqual([name]);
      await page.keyboard.press('Escape');
      await dialog(page, 'user-card').waitFor({ state: 'detached' });
    }
    expect(app.pageErrors).toEqual([]);
  });
});
