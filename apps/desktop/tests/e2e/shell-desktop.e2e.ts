// The signed-in shell in the real desktop executable (its engine is Chromium 102): sign in, see the
// laid-out window, and get a message live through the gateway.

import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { DEMO_PASSWORD } from '../fake-service/index.mjs';
import { desktopBinary, signInByTyping } from './harness/desktop';
import { desktopJourneyPerFile } from './harness/desktopJourney';

const bin = desktopBinary();
const TIMEOUT_MS = 20_000;

const desktop = desktopJourneyPerFile();

const box = (selector: string) =>
  `(() => { const r = document.querySelector(${JSON.stringify(selector)})?.getBoundingClientRect(); return r ? { x: Math.round(r.left), w: Math.round(r.width), h: Math.round(r.height) } : null; })()`;

describe.skipIf(!bin)('signed-in shell in the desktop app', () => {
  it('signs in to a laid-out window and shows a message pushed through the gateway', async () => {
    const app = await desktop.start();
    const page = app.devtools;
    await signInByTyping(page, desktop.service.url, 'demo', DEMO_PASSWORD, TIMEOUT_MS);
    await page.waitFor(`document.querySelectorAll('[data-part="rail-server"]').length === 2`, TIMEOUT_MS);

    // The columns stand where the layout puts them: rail, sidebar, conversation column.
    expect(await page.evaluate(box('[data-part="rail"]'))).toMatchObject({ x: 0, w: 72 });
    expect(await page.evaluate(box('[data-part="sidebar"]'))).toMatchObject({ x: 72, w: 274 });
    const column = await page.evaluate<{ x: number; w: number; h: number }>(box('[data-part="conversation"]'));
    expect(column.x).toBe(346);
    expect(column.w).toBeGreaterThan(300);

    await page.click('[data-part="conversation-list"] button');
    await page.waitFor(`document.querySelector('[data-part="message-list"] [data-message-id]')`, TIMEOUT_MS);
    const conversationId = await page.evaluate<string>(`document.querySelector('[data-part="conversation"]').dataset.conversationId`);
    const zeynep = desktop.service.control.users().find((u: { username: string }) => u.username === 'zeynep')!;
    // The gateway connects after the lists; the message goes to the connection once it is there.
    for (let tries = 0; desktop.service.control.clients().length === 0 && tries < 100; tries += 1) await new Promise((r) => setTimeout(r, 100));
    desktop.service.control.push('demo', {
      type: 'message.created',
      message: {
        id: 'desktop-live-1',
        conversation_id: conversationId,
        sender_id: zeynep.id,
        sender_username: 'zeynep',
        sender_display_name: 'Zeynep Arslan',
        content: 'Masaüstünden selam!',
        message_type: 'text',
        created_at: new Date().toISOString(),
      },
    });
    await page.waitFor(`document.querySelector('[data-message-id="desktop-live-1"]')`, TIMEOUT_MS);

    const png = await page.screenshot();
    if (process.env.TOMIZA_SHOT_DIR) await writeFile(join(process.env.TOMIZA_SHOT_DIR, 'desktop-signed-in.png'), png);
    // A drawn layout is far from a blank page, which compresses to a few kilobytes.
    expect(png.length).toBeGreaterThan(30_000);
    expect(await page.evaluate<string>(`getComputedStyle(document.querySelector('[data-part="rail"]')).backgroundColor`)).not.toBe(
      await page.evaluate<string>(`getComputedStyle(document.querySelector('[data-part="conversation"]').parentElement).backgroundColor`),
    );
  });
});
