// Pictures and view-once media over the whole window in the real desktop executable (its engine is
// an older Chromium): a click beside them, their close button and Escape close them, and the page
// lives on instead of leaving a blank window.

import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { rampPng, uploadAs } from './conversationSupport';
import { desktopBinary, restoreSession, type DevToolsPage } from './harness/desktop';
import { desktopJourneyPerFile } from './harness/desktopJourney';

const bin = desktopBinary();
const TIMEOUT_MS = 20_000;

const desktop = desktopJourneyPerFile();

const DIALOG = '[role="dialog"]';

/** A left click at a point of the window, as a real mouse would. */
async function clickAt(page: DevToolsPage, x: number, y: number): Promise<void> {
  for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) {
    await page.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
  }
}

const CLOSINGS: [string, (page: DevToolsPage) => Promise<void>][] = [
  ['a click beside it', (page) => clickAt(page, 24, 360)],
  ['its close button', (page) => page.click(`${DIALOG} button[aria-label="Kapat"]`)],
  ['Escape', (page) => page.press('Escape')],
];

/** The overlay is gone and the page still answers with the signed-in layout. */
const closedAndAlive = `!document.querySelector('${DIALOG}') && !!document.querySelector('[data-screen="signed-in"]')`;

async function signIn(): Promise<DevToolsPage> {
  const app = await desktop.start();
  const page = app.devtools;
  const tokens = desktop.service.control.issueTokens('demo');
  await restoreSession(page, desktop.service.url, tokens, TIMEOUT_MS);
  return page;
}

async function openConversation(page: DevToolsPage, conversationId: string): Promise<void> {
  const row = `[data-part="conversation-list"] [data-conversation-id="${conversationId}"]`;
  await page.waitFor(`document.querySelector('${row}')`, TIMEOUT_MS);
  await page.click(row);
  await page.waitFor(`document.querySelector('[data-part="conversation"][data-conversation-id="${conversationId}"] [data-message-id]')`, TIMEOUT_MS);
}

describe.skipIf(!bin)('overlays in the desktop app', () => {
  it('the lightbox and the view-once viewer close by a click beside them, their button and Escape', async () => {
    const clips = desktop.service.control.seed({ conversations: [{ kind: 'group_dm', title: 'Klipler', members: ['demo', 'kaan'] }] }).conversations[0];
    const picture = await uploadAs(desktop.service, 'kaan', rampPng(320, 180), 'harita.png', 'image/png');
    const messages: { conversation_id: string; sender: string; content: string; message_type: string; attachment_ids: string[] }[] = [
      { conversation_id: clips, sender: 'kaan', content: 'harita.png', message_type: 'media', attachment_ids: [picture] },
    ];
    for (let i = 0; i < CLOSINGS.length; i += 1) {
      const once = await uploadAs(desktop.service, 'kaan', rampPng(200, 160), `view_once_kare${i}.png`, 'image/png');
      messages.push({ conversation_id: clips, sender: 'kaan', content: '', message_type: 'media', attachment_ids: [once] });
    }
    desktop.service.control.seed({ messages: messages as never });

    const page = await signIn();
    await openConversation(page, clips);
    await page.waitFor(`[...document.querySelectorAll('[data-part="image"] img')].some((img) => img.complete && img.naturalWidth === 320)`, TIMEOUT_MS);

    for (const [how, close] of CLOSINGS) {
      await page.click('[data-part="image"]');
      await page.waitFor(`document.querySelector('${DIALOG} img')`, TIMEOUT_MS);
      await close(page);
      await expect(page.waitFor(closedAndAlive, TIMEOUT_MS), `lightbox, ${how}`).resolves.toBeUndefined();
    }

    for (const [how, close] of CLOSINGS) {
      await page.click('[data-part="view-once"]');
      await page.waitFor(`document.querySelector('${DIALOG} img')`, TIMEOUT_MS);
      if (how === 'Escape' && process.env.TOMIZA_SHOT_DIR) await writeFile(join(process.env.TOMIZA_SHOT_DIR, 'view-once-desktop.png'), await page.screenshot());
      await close(page);
      await expect(page.waitFor(closedAndAlive, TIMEOUT_MS), `view-once viewer, ${how}`).resolves.toBeUndefined();
      // The picture it was opened from is gone once seen: the focus goes on in the conversation, not on the page's body.
      await expect(
        page.waitFor(`document.activeElement?.dataset.part === 'composer-input' || !!document.activeElement?.closest('[data-message-id]')`, TIMEOUT_MS),
        `focus after the view-once viewer, ${how}`,
      ).resolves.toBeUndefined();
    }
    expect(await page.evaluate<number>(`document.querySelectorAll('[data-part="view-once-consumed"]').length`)).toBe(CLOSINGS.length);
  });

  it('a dialog over the welcome screen hides it wholly once it has entered: no animation holds its card', async () => {
    const page = await signIn();
    await page.waitFor(`document.querySelector('[data-part="welcome"]')`, TIMEOUT_MS);
    await page.click('[data-part="rail"] button[aria-label="Ayarlar, Temalar, 2FA ve Destek"]');
    await page.waitFor(`document.querySelector('[role="dialog"][aria-modal="true"]')`, TIMEOUT_MS);
    // A card that an ended entry animation still fills is drawn as a layer the engine lets the
    // welcome screen show through; once entered, the card is drawn as any other box.
    await page.waitFor(`document.querySelector('[role="dialog"][aria-modal="true"]').getAnimations().length === 0`, TIMEOUT_MS);
  });
});
