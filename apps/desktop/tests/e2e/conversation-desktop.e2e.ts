// The conversation column in the real desktop executable (its engine is an older Chromium): a code
// block, a spoiler and an image attachment render, and a message typed there reaches a second user
// over the gateway.

import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import WebSocket from 'ws';
import { rampPng, uploadAs } from './conversationSupport';
import { desktopBinary, restoreSession } from './harness/desktop';
import { desktopJourneyPerFile } from './harness/desktopJourney';

const bin = desktopBinary();
const SCREEN_TIMEOUT_MS = 20_000;

const desktop = desktopJourneyPerFile();

/** Collects the texts of the messages a user's gateway connection receives. */
async function listenAs(user: string): Promise<{ texts: string[]; close(): void }> {
  const { access_token } = desktop.service.control.issueTokens(user);
  const socket = new WebSocket(`${desktop.service.wsUrl}?token=${encodeURIComponent(access_token)}`);
  const texts: string[] = [];
  socket.on('message', (data) => {
    const event = JSON.parse(String(data)) as { type?: string; message?: { content?: string } };
    if (event.type === 'message.created' && event.message?.content) texts.push(event.message.content);
  });
  await new Promise((resolve, reject) => {
    socket.once('open', resolve);
    socket.once('error', reject);
  });
  return { texts, close: () => socket.close() };
}

describe.skipIf(!bin)('conversations in the desktop app', () => {
  it('renders code, a spoiler and an image, and a typed message reaches the other user', async () => {
    const [conversationId] = desktop.service.control.seed({ conversations: [{ kind: 'dm', members: ['demo', 'elif'] }] }).conversations;
    const image = await uploadAs(desktop.service, 'elif', rampPng(160, 96), 'harita.png', 'image/png');
    desktop.service.control.seed({
      messages: [
        { conversation_id: conversationId, sender: 'elif', content: 'Konfig:\n```sh\nexport FPS=240\n```\nSonuç: ||beraberlik||' },
        { conversation_id: conversationId, sender: 'elif', content: 'harita.png', message_type: 'media', attachment_ids: [image] },
      ],
    });
    const peer = await listenAs('elif');

    const app = await desktop.start();
    const page = app.devtools;
    const tokens = desktop.service.control.issueTokens('demo');
    await restoreSession(page, desktop.service.url, tokens, SCREEN_TIMEOUT_MS);

    const row = `[data-part="conversation-list"] [data-conversation-id="${conversationId}"]`;
    await page.waitFor(`document.querySelector('${row}')`, SCREEN_TIMEOUT_MS);
    await page.click(row);
    await page.waitFor(`document.querySelector('[data-part="code-block"]')`, SCREEN_TIMEOUT_MS);
    expect(await page.evaluate<string>(`document.querySelector('[data-part="code-block"] code').textContent`)).toBe('export FPS=240\n');
    expect(await page.evaluate<string>(`document.querySelector('[data-part="spoiler"]').title`)).toBe('Spoiler — Görmek için tıkla');
    await page.waitFor(
      `[...document.querySelectorAll('[data-part="message-list"] img')].some((img) => img.complete && img.naturalWidth === 160)`,
      SCREEN_TIMEOUT_MS,
    );

    await page.click('[data-part="composer-input"]');
    await page.type('Masaüstünden selam');
    await page.press('Enter');
    await expect.poll(() => peer.texts, { timeout: SCREEN_TIMEOUT_MS }).toContain('Masaüstünden selam');
    await page.waitFor(
      `[...document.querySelectorAll('[data-part="message-text"]')].filter((e) => e.textContent === 'Masaüstünden selam').length === 1`,
      SCREEN_TIMEOUT_MS,
    );
    if (process.env.TOMIZA_SHOT_DIR) await writeFile(join(process.env.TOMIZA_SHOT_DIR, 'conversation-desktop.png'), await page.screenshot());
    peer.close();
  });
});
