// The keyboard path through the conversation column in the real desktop executable, whose engine
// is an older Chromium: an own message reached from the composer and replied to, and an inline
// panel opened and closed with the focus handed back.

import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { waitForRequest } from './harness';
import { desktopBinary, focusWindow, restoreSession, screenShown, type DevToolsPage } from './harness/desktop';
import { desktopJourneyPerFile } from './harness/desktopJourney';

const bin = desktopBinary();
const SCREEN_TIMEOUT_MS = 20_000;

const desktop = desktopJourneyPerFile();

/** A row's message id, a control's data-part or name, or "body". */
const FOCUS_NAME = `(() => {
  const element = document.activeElement;
  if (!element || element === document.body) return 'body';
  if (element.dataset.messageId) return 'row:' + element.dataset.messageId;
  return element.dataset.part || element.dataset.action || element.getAttribute('aria-label') || element.tagName.toLowerCase();
})()`;

async function pressUntil(page: DevToolsPage, press: () => Promise<void>, reached: (focus: string) => boolean, limit: number): Promise<string[]> {
  const seen: string[] = [];
  for (let i = 0; i < limit; i += 1) {
    await press();
    const focus = await page.evaluate<string>(FOCUS_NAME);
    seen.push(focus);
    if (reached(focus)) return seen;
  }
  throw new Error(`not reached in ${limit} presses: ${seen.join(', ')}`);
}

describe.skipIf(!bin)('the conversation by keyboard in the desktop app', () => {
  it('reaches an own message from the composer, replies to it, and Escape closes a panel back to its trigger', async () => {
    const [conversationId] = desktop.service.control.seed({ conversations: [{ kind: 'dm', members: ['demo', 'elif'] }] }).conversations;
    const { messages } = desktop.service.control.seed({
      messages: [
        { conversation_id: conversationId, sender: 'demo', content: 'Akşam turnuva var mı?' },
        { conversation_id: conversationId, sender: 'elif', content: 'Var, 21:00' },
      ],
    });
    const own = messages[0];

    const app = await desktop.start();
    const page = app.devtools;
    await restoreSession(page, desktop.service.url, desktop.service.control.issueTokens('demo'), SCREEN_TIMEOUT_MS);
    const row = `[data-part="conversation-list"] [data-conversation-id="${conversationId}"]`;
    await page.waitFor(`document.querySelector('${row}')`, SCREEN_TIMEOUT_MS);
    await page.click(row);
    await page.waitFor(`document.querySelectorAll('[data-part="message-list"] > [data-message-id]').length === 2`, SCREEN_TIMEOUT_MS);

    await page.click('[data-part="composer-input"]');
    await pressUntil(page, () => page.press('Tab', { shift: true }), (focus) => focus.startsWith('row:'), 6);
    await page.press('ArrowUp');
    expect(await page.evaluate<string>(FOCUS_NAME)).toBe(`row:${own}`);
    const seen = await pressUntil(page, () => page.press('Tab'), (focus) => focus === 'Yanıtla', 12);
    expect(seen).toContain('👍');
    await writeFile(join(process.env.TOMIZA_SHOT_DIR ?? app.home, 'keyboard-desktop-bar.png'), await page.screenshot());
    await page.press('Enter');
    expect(await page.evaluate<string>(FOCUS_NAME)).toBe('composer-input');
    await page.type('Geliyorum');
    await page.press('Enter');
    const sent = await waitForRequest(desktop.service.control, (r) => r.method === 'POST' && r.path === `/api/v1/conversations/${conversationId}/messages`);
    expect(sent.body).toMatchObject({ content: 'Geliyorum', reply_to_message_id: own });

    for (const [panel, trigger] of [
      ['emoji-picker', 'Emoji Seçici'],
      ['pin-panel', 'Sabitlenmiş Mesajlar'],
    ]) {
      await page.evaluate(`document.querySelector('[data-part="conversation"] button[title="${trigger}"]').focus()`);
      await page.press('Enter');
      await page.waitFor(`document.querySelector('[data-part="${panel}"]')?.contains(document.activeElement)`, SCREEN_TIMEOUT_MS);
      await page.press('Escape');
      await page.waitFor(`!document.querySelector('[data-part="${panel}"]')`, SCREEN_TIMEOUT_MS);
      expect(await page.evaluate<string>(FOCUS_NAME)).toBe(trigger);
    }
  });

  it('wraps Tab past the last control to the first and Shift+Tab back, never resting on the page itself', async () => {
    const app = await desktop.start();
    const page = app.devtools;
    await page.waitFor(screenShown('auth'), SCREEN_TIMEOUT_MS);
    await focusWindow(app.display, 'Tomiza');
    const marked = await page.evaluate<string>(`(() => {
      const stops = [...document.querySelectorAll('a[href], button, input, select, textarea, [tabindex]')]
        .filter((element) => element.tabIndex >= 0 && !element.disabled && element.getClientRects().length > 0);
      const last = stops[stops.length - 1];
      last.dataset.lastStop = 'yes';
      last.focus();
      return document.activeElement === last ? 'focused' : 'not focused';
    })()`);
    expect(marked).toBe('focused');

    // The window hands the focus back to the page a moment after the page let it go.
    await page.press('Tab');
    await page.waitFor(`document.activeElement && document.activeElement !== document.body && !document.activeElement.dataset.lastStop`, 5_000);
    await page.press('Tab', { shift: true });
    await page.waitFor(`document.activeElement?.dataset.lastStop === 'yes'`, 5_000);
  });
});
