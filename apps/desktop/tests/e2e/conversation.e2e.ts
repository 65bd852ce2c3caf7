// Reading and writing messages in Chromium against the fake service, with a second user where
// something must reach another client live.

import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { journeyPerFile, waitForRequest, type AppPage } from './harness';
import { MINIMAL_PDF, rampPng } from './conversationSupport';
import { eventually, openSignedIn, shoot, textsOf, UI_TIMEOUT_MS } from './shellSupport';

const journey = journeyPerFile();

async function open(page: Page, conversationId: string): Promise<void> {
  await page.locator(`[data-part="conversation-list"] [data-conversation-id="${conversationId}"]`).click();
  await page.waitForSelector(`[data-part="conversation"][data-conversation-id="${conversationId}"] [data-part="composer-input"]`, {
    timeout: UI_TIMEOUT_MS,
  });
}

const rowsWithText = (page: Page, text: string) => page.locator('[data-part="message-list"] [data-message-id]', { hasText: text });
const composer = (page: Page) => page.locator('[data-part="composer-input"]');
const toastText = (page: Page) => page.locator('[data-part="toast"]').textContent();

async function signedIn(user = 'demo'): Promise<AppPage> {
  return journey.keep(await openSignedIn(journey, { user }));
}

/** Ids of the seeded direct conversations, found through the demo user's own list. */
async function demoConversations(): Promise<{ zeynep: string; ayse: string }> {
  const { access_token } = journey.service.control.issueTokens('demo');
  const list = (await (
    await fetch(`${journey.service.url}/api/v1/conversations`, { headers: { Authorization: `Bearer ${access_token}` } })
  ).json()) as { id: string; kind: string; members: { username: string }[] }[];
  const dmWith = (name: string) => list.find((c) => c.kind === 'dm' && c.members.some((m) => m.username === name))?.id ?? '';
  return { zeynep: dmWith('zeynep'), ayse: dmWith('ayse') };
}

async function dropFile(page: Page, name: string, type: string, bytes: Buffer): Promise<void> {
  const transfer = await page.evaluateHandle(
    ([fileName, fileType, data]) => {
      const dt = new DataTransfer();
      dt.items.add(new File([new Uint8Array(data)], fileName, { type: fileType }));
      return dt;
    },
    [name, type, [...bytes]] as const,
  );
  const column = page.locator('[data-part="conversation"]');
  await column.dispatchEvent('dragover', { dataTransfer: transfer });
  await column.dispatchEvent('drop', { dataTransfer: transfer });
}

async function hoverAction(page: Page, text: string, action: string): Promise<void> {
  const row = rowsWithText(page, text).first();
  await row.hover();
  await row.locator(`[data-action="${action}"]`).click();
}

describe('conversation: sending', () => {
  it('Enter sends once despite the gateway echo, Shift+Enter adds a line, silent mode prefixes the text', async () => {
    const { zeynep } = await demoConversations();
    const demo = await signedIn();
    const peer = await signedIn('zeynep');
    await open(demo.page, zeynep);
    await open(peer.page, zeynep);

    await composer(demo.page).fill('satır bir');
    await composer(demo.page).press('Shift+Enter');
    await composer(demo.page).pressSequentially('satır iki');
    expect(await composer(demo.page).inputValue()).toBe('satır bir\nsatır iki');
    await composer(demo.page).press('Enter');
    await eventually(() => rowsWithText(peer.page, 'satır iki').count()).toBe(1);
    // The echo has reached the sender's page too by the time it reaches the peer's.
    await eventually(() => rowsWithText(demo.page, 'satır iki').count()).toBe(1);
    expect(await composer(demo.page).inputValue()).toBe('');

    await demo.page.locator('button[aria-label="Sessiz Gönder"]').click();
    await composer(demo.page).fill('gg');
    await composer(demo.page).press('Enter');
    const sent = await waitForRequest(journey.service.control, (r) => r.method === 'POST' && r.path.endsWith('/messages') && (r.body as { content?: string })?.content?.endsWith('gg') === true);
    expect((sent.body as { content: string }).content).toBe('🔕 [Sessiz] gg');
    await eventually(() => rowsWithText(peer.page, '[Sessiz] gg').count()).toBe(1);
    await shoot(demo.page, 'conversation-bubbles');
    expect(demo.pageErrors).toEqual([]);
  });

  it('a failed send puts the text back in front of what was typed since, but not into another conversation', async () => {
    const { zeynep, ayse } = await demoConversations();
    const demo = await signedIn();
    await open(demo.page, zeynep);
    journey.service.control.addFault({ path: `/api/v1/conversations/${zeynep}/messages`, method: 'POST', status: 500, delay_ms: 700, times: 1 });
    await composer(demo.page).fill('kayıp mesaj');
    await composer(demo.page).press('Enter');
    await composer(demo.page).pressSequentially('yeni');
    await eventually(() => composer(demo.page).inputValue()).toBe('kayıp mesaj\nyeni');
    expect(await toastText(demo.page)).toBeTruthy();

    await composer(demo.page).fill('');
    journey.service.control.addFault({ path: `/api/v1/conversations/${zeynep}/messages`, method: 'POST', status: 500, delay_ms: 700, times: 1 });
    await composer(demo.page).fill('gitmesin');
    await composer(demo.page).press('Enter');
    await open(demo.page, ayse);
    const failedSends = () => journey.service.control.requests({ method: 'POST', path: `/api/v1/conversations/${zeynep}/messages` }).filter((r) => r.status === 500);
    await eventually(async () => failedSends().length).toBe(2);
    await eventually(() => demo.page.locator('[data-part="toast"]').count()).toBe(1);
    expect(await composer(demo.page).inputValue()).toBe('');
  });

  it('a dropped PDF is sent as a file; a dropped PNG opens the studio, whose double-clicked send uploads once', async () => {
    const { zeynep } = await demoConversations();
    const demo = await signedIn();
    await open(demo.page, zeynep);

    await dropFile(demo.page, 'kurallar.pdf', 'application/pdf', MINIMAL_PDF);
    await eventually(() => rowsWithText(demo.page, 'kurallar.pdf').count()).toBe(1);
    const sent = await waitForRequest(journey.service.control, (r) => r.method === 'POST' && r.path.endsWith('/messages') && (r.body as { message_type?: string })?.message_type === 'media');
    expect(sent.body).toMatchObject({ content: 'kurallar.pdf', message_type: 'media' });

    journey.service.control.clearRequests();
    journey.service.control.addFault({ path: '/api/v1/media/upload', method: 'POST', delay_ms: 400 });
    await dropFile(demo.page, 'ekran.png', 'image/png', rampPng(320, 200));
    await demo.page.waitForSelector('[data-part="image-studio"] [data-part="studio-canvas"]', { timeout: UI_TIMEOUT_MS });
    await shoot(demo.page, 'image-studio');
    await demo.page.locator('[data-part="studio-send"]').dblclick();
    await demo.page.waitForSelector('[data-part="image-studio"]', { state: 'detached', timeout: UI_TIMEOUT_MS });
    await eventually(() => rowsWithText(demo.page, 'ekran_goruntusu.png').count()).toBe(1);
    expect(journey.service.control.requests({ method: 'POST', path: '/api/v1/media/upload' })).toHaveLength(1);
  });
});

describe('conversation: shared live', () => {
  it('a poll with a blank option is created with the others; votes, pins and reactions reach the other user', async () => {
    const { zeynep } = await demoConversations();
    const demo = await signedIn();
    const peer = await signedIn('zeynep');
    await open(demo.page, zeynep);
    await open(peer.page, zeynep);

    await demo.page.locator('button[aria-label="Canlı Anket Oluştur"]').click();
    await demo.page.locator('[data-part="poll-question"]').fill('Hangi harita?');
    const options = demo.page.locator('[data-part="poll-option"]');
    await options.nth(0).fill('Ascent');
    await demo.page.getByText('Seçenek Ekle').click();
    await options.nth(2).fill('Bind');
    await demo.page.getByText('Anketi Gönder').click();
    const created = await waitForRequest(journey.service.control, (r) => r.method === 'POST' && r.path.endsWith('/polls'));
    expect(created.body).toEqual({ question: 'Hangi harita?', options: ['Ascent', 'Bind'] });
    await eventually(() => peer.page.locator('[data-part="poll"] [data-option]').count()).toBe(2);

    await demo.page.locator('[data-part="poll"] [data-option]').first().click();
    await eventually(() => peer.page.locator('[data-part="poll"]').first().textContent()).toContain('1 oy (%100)');

    await hoverAction(demo.page, 'Süper, ekran paylaşımı', 'Mesajı Sabitle / Kaldır');
    await eventually(() => textsOf(peer.page, '[data-part="pin-count"]')).toEqual(['1']);

    await hoverAction(demo.page, 'Süper, ekran paylaşımı', '🎮');
    await eventually(() => textsOf(peer.page, '[data-emoji="🎮"]')).toEqual(['🎮 1']);
    await shoot(peer.page, 'conversation-live');
  });

  it('a reaction that fails rolls back with a toast', async () => {
    const { zeynep } = await demoConversations();
    const demo = await signedIn();
    await open(demo.page, zeynep);
    journey.service.control.addFault({ path: '/api/v1/messages/:id/reactions', method: 'POST', status: 500, delay_ms: 300 });
    await hoverAction(demo.page, 'Süper, ekran paylaşımı', '✨');
    await eventually(() => toastText(demo.page)).toBe('Tepki güncellenemedi.');
    expect(await demo.page.locator('[data-emoji="✨"]').count()).toBe(0);
  });

  it("delaying A's pins and switching to B never shows A's pins", async () => {
    const { zeynep, ayse } = await demoConversations();
    const { access_token } = journey.service.control.issueTokens('demo');
    const [first] = (await (
      await fetch(`${journey.service.url}/api/v1/conversations/${zeynep}/messages?limit=60`, { headers: { Authorization: `Bearer ${access_token}` } })
    ).json()) as { id: string }[];
    await fetch(`${journey.service.url}/api/v1/conversations/${zeynep}/pins/${first.id}`, { method: 'POST', headers: { Authorization: `Bearer ${access_token}` } });

    const demo = await signedIn();
    journey.service.control.addFault({ path: `/api/v1/conversations/${zeynep}/pins`, method: 'GET', delay_ms: 800 });
    await open(demo.page, zeynep);
    await open(demo.page, ayse);
    await waitForRequest(journey.service.control, (r) => r.method === 'GET' && r.path === `/api/v1/conversations/${zeynep}/pins` && r.status === 200);
    await demo.page.locator('button[aria-label="Sabitlenmiş Mesajlar"]').click();
    await eventually(() => demo.page.locator('[data-part="pin-panel"]').textContent()).toContain('Sabitlenmiş Mesajlar (0)');
    expect(await demo.page.locator('[data-part="pin-count"]').count()).toBe(0);
  });
});

describe('conversation: reading', () => {
  it('search shows its count, the export downloads its file, outside links open the shield without a preview', async () => {
    const { zeynep } = await demoConversations();
    journey.service.control.seed({
      messages: [{ conversation_id: zeynep, sender: 'zeynep', content: 'Bak https://youtube.com.evil.test/watch?v=dQw4w9WgXcQ' }],
    });
    const demo = await signedIn();
    await open(demo.page, zeynep);

    await demo.page.locator('button[aria-label="Sohbette Ara"]').click();
    await demo.page.locator('[data-part="search-bar"] input').fill('SÜPER');
    await eventually(() => textsOf(demo.page, '[data-part="search-count"]')).toEqual(['1 sonuç']);
    await demo.page.locator('button[aria-label="Aramayı kapat"]').click();

    const download = demo.page.waitForEvent('download');
    await demo.page.locator('button[aria-label="Sohbet Geçmişini TXT İndir"]').click();
    expect((await download).suggestedFilename()).toBe('tomiza-sohbet-Zeynep Arslan.txt');

    const row = rowsWithText(demo.page, 'youtube.com.evil.test');
    expect(await row.locator('[data-part="video-embed"]').count()).toBe(0);
    await row.locator('a').click();
    await eventually(() => textsOf(demo.page, '[data-part="shield-host"]')).toEqual(['youtube.com.evil.test']);
    await shoot(demo.page, 'link-shield');
    await demo.page.getByText('Vazgeç (Güvende Kal)').click();
    expect(await demo.page.locator('[data-modal="link-shield"]').count()).toBe(0);
  });

  it('renders a long conversation of rich text, code and images', async () => {
    const [conversationId] = journey.service.control.seed({ richConversations: [{ members: ['demo', 'ayse'], count: 40 }] }).conversations;
    const demo = await signedIn();
    await open(demo.page, conversationId);
    await eventually(() => demo.page.locator('[data-part="message-list"] [data-message-id]').count()).toBe(40);
    expect(await demo.page.locator('[data-part="code-block"]').count()).toBeGreaterThan(0);
    await shoot(demo.page, 'conversation-rich');
    expect(demo.pageErrors).toEqual([]);
  });

  it.each(['bubble', 'stream'])("the %s style's action bar stays inside its row, off the time and reactions of the message above", async (style) => {
    const { page } = journey.keep(await openSignedIn(journey, { storage: { tomiza_chat_style: style } }));
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.locator('[data-part="conversation-list"] [data-conversation-id]', { hasText: 'Gece Ekibi' }).click();
    const rows = page.locator('[data-part="message-list"] > [data-message-id]');
    await eventually(() => rows.count()).toBeGreaterThan(1);
    for (const index of [1, (await rows.count()) - 1]) {
      await rows.nth(index).hover();
      const bar = page.locator('[data-part="message-actions"]');
      await bar.waitFor({ timeout: UI_TIMEOUT_MS });
      const [barBox, rowBox, aboveBox] = await Promise.all([bar.boundingBox(), rows.nth(index).boundingBox(), rows.nth(index - 1).boundingBox()]);
      expect(barBox!.y).toBeGreaterThanOrEqual(rowBox!.y - 0.5);
      expect(barBox!.y).toBeGreaterThanOrEqual(aboveBox!.y + aboveBox!.height - 0.5);
    }
  });
});
