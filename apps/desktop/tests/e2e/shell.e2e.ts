// The signed-in shell in Chromium against the fake service: what the rail and the sidebar show,
// conversations and servers opening, live gateway events, the palette, invite links, the copy rule
// and the context rule.

import { describe, expect, it } from 'vitest';
import { journeyPerFile, waitForRequest } from './harness';
import { eventually, openSignedIn, shoot, textsOf, UI_TIMEOUT_MS } from './shellSupport';

const conversationRow = (name: string) => `[data-part="conversation-list"] button:has-text("${name}")`;

describe('signed-in shell', () => {
  const journey = journeyPerFile();

  it('the rail and the badges match the account; opening the Zeynep DM shows it and marks it read', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    const { control } = journey.service;
    await eventually(() => page.locator('[data-part="rail-server"]').allTextContents()).toEqual(['VA', 'ES']);
    await eventually(() => textsOf(page, '[data-part="friend-requests-badge"]')).toEqual(['1']);
    await eventually(() => page.locator(`${conversationRow('Zeynep Arslan')} [data-part="unread-badge"]`).textContent()).toBe('1');
    await eventually(() => page.locator('[data-story-id]').count()).toBe(3);
    await shoot(page, 'home');

    await page.locator(conversationRow('Zeynep Arslan')).click();
    await eventually(() => textsOf(page, '[data-part="conversation-title"]')).toEqual(['Zeynep Arslan']);
    await eventually(() => textsOf(page, '[data-part="message-list"] [data-part="message-text"]')).toContain('Süper, ekran paylaşımı açarım 🎮');
    await eventually(() => control.requests({ prefix: '/api/v1/conversations/' }).filter((r) => r.path.endsWith('/read')).length).toBe(1);
    await eventually(() => page.locator(`${conversationRow('Zeynep Arslan')} [data-part="unread-badge"]`).count()).toBe(0);
    expect(app.pageErrors).toEqual([]);
  });

  it('at the smallest window the rail keeps its foot in view, shows no scroll bar, and labels its buttons beside the rail', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await page.setViewportSize({ width: 960, height: 640 });
    await eventually(() => page.locator('[data-part="rail-server"]').count()).toBe(2);
    const settings = page.locator('[data-part="rail"] button[aria-label="Ayarlar, Temalar, 2FA ve Destek"]');
    const box = await settings.boundingBox();
    expect(box && box.y + box.height).toBeLessThanOrEqual(640);
    // A bar would take its width out of the column, leaving the buttons off centre.
    const bars = await page.locator('[data-part="rail"], [data-part="rail"] div').evaluateAll((els) =>
      (els as HTMLElement[]).filter((e) => e.offsetWidth - e.clientWidth > 2 && getComputedStyle(e).overflowY !== 'visible').length,
    );
    expect(bars).toBe(0);
    const lobby = page.locator('[data-part="rail"] button[aria-label="Oyuncu Lobisi — Takım & Ekip Bul (LFG)"]');
    await lobby.hover();
    const label = page.locator('[data-part="rail"] span', { hasText: /^Oyuncu Lobisi — Takım & Ekip Bul \(LFG\)$/ });
    await eventually(() => label.isVisible()).toBe(true);
    // The label is drawn on top, in full, past the rail's right edge (not clipped by the scrolling column).
    const shown = await label.evaluate((e) => {
      const r = e.getBoundingClientRect();
      // The label lets the pointer through; for the hit test it is made to catch it for a moment.
      (e as HTMLElement).style.pointerEvents = 'auto';
      const hit = document.elementFromPoint(r.right - 4, r.top + r.height / 2);
      (e as HTMLElement).style.pointerEvents = '';
      return { right: r.right, onTop: hit === e || e.contains(hit) };
    });
    expect(shown.onTop).toBe(true);
    expect(shown.right).toBeGreaterThan(72 + 100);
    await shoot(page, 'rail-960');
    await page.mouse.move(600, 400);
    await eventually(() => label.count()).toBe(0);
    expect(app.pageErrors).toEqual([]);
  });

  it('a server opens on its first text channel and lists who is in its voice channels', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await page.locator('[data-part="rail-server"]', { hasText: 'VA' }).click();
    await eventually(() => textsOf(page, '[data-part="server-name"]')).toEqual(['Valorant TR']);
    await eventually(() => textsOf(page, '[data-part="conversation-title"]')).toEqual(['genel']);
    expect(await textsOf(page, '[data-part="text-channels"] button')).toEqual(['genel', 'klipler']);
    await eventually(() => textsOf(page, '[data-part="voice-participants"] li')).toEqual(['• Mert Demir1080p60']);
    await eventually(() => page.locator('[data-part="right-panel"] [data-member-id]').count()).toBe(4);
    await shoot(page, 'server');
    expect(app.pageErrors).toEqual([]);
  });

  it('a message from someone else appears live, and the typing mark comes and goes', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    const { control } = journey.service;
    await page.locator(conversationRow('Zeynep Arslan')).click();
    await eventually(() => page.locator('[data-part="message-list"] [data-message-id]').count()).toBeGreaterThan(0);
    const conversationId = await page.locator('[data-part="conversation"]').getAttribute('data-conversation-id');
    const zeynep = control.users().find((u: { username: string }) => u.username === 'zeynep')!;
    const demo = control.users().find((u: { username: string }) => u.username === 'demo')!;
    await eventually(() => control.clients().filter((c: { user_id: string }) => c.user_id === demo.id).length).toBe(1);

    control.push('demo', { type: 'typing.start', conversation_id: conversationId, user_id: zeynep.id });
    await eventually(() => page.locator('[data-part="typing"]').getAttribute('data-typing')).toBe(zeynep.id);
    control.push('demo', {
      type: 'message.created',
      message: {
        id: 'live-1',
        conversation_id: conversationId,
        sender_id: zeynep.id,
        sender_username: 'zeynep',
        sender_display_name: 'Zeynep Arslan',
        content: 'Maç başlıyor, neredesin?',
        message_type: 'text',
        reply_to_message_id: null,
        created_at: new Date().toISOString(),
      },
    });
    await eventually(() => textsOf(page, '[data-part="message-list"] [data-part="message-text"]')).toContain('Maç başlıyor, neredesin?');
    // Her message ends her typing mark at once; a new one goes by itself 3.5 s later.
    await eventually(() => page.locator('[data-part="typing"]').getAttribute('data-typing')).toBe('');
    control.push('demo', { type: 'typing.start', conversation_id: conversationId, user_id: zeynep.id });
    await eventually(() => page.locator('[data-part="typing"]').getAttribute('data-typing')).toBe(zeynep.id);
    await expect.poll(() => page.locator('[data-part="typing"]').getAttribute('data-typing'), { timeout: 6_000 }).toBe('');
    expect(app.pageErrors).toEqual([]);
  });

  it('a message for another conversation brings the notice card, which opens it', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    const { control } = journey.service;
    const demo = control.users().find((u: { username: string }) => u.username === 'demo')!;
    await eventually(() => control.clients().filter((c: { user_id: string }) => c.user_id === demo.id).length).toBe(1);
    const mert = control.users().find((u: { username: string }) => u.username === 'mert')!;
    const groupId = await page.locator(conversationRow('Gece Ekibi')).getAttribute('data-conversation-id');
    control.push('demo', {
      type: 'message.created',
      message: { id: 'live-2', conversation_id: groupId, sender_id: mert.id, sender_display_name: 'Mert Demir', content: 'Lobiye gelin', message_type: 'text', created_at: new Date().toISOString() },
    });
    await eventually(() => textsOf(page, '[data-part="notice"] p')).toEqual(['Mert Demir', 'Lobiye gelin']);
    await shoot(page, 'notice');
    await page.locator('[data-part="notice"] button', { hasText: 'Görüntüle →' }).click();
    await eventually(() => textsOf(page, '[data-part="conversation-title"]')).toEqual(['Mert Demir']);
    expect(app.pageErrors).toEqual([]);
  });

  it('the palette opens a conversation by typing', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await page.locator('[data-part="conversation-list"] [data-conversation-id]').first().waitFor();
    await page.keyboard.press('Control+k');
    const query = page.locator('[data-part="palette-query"]');
    await query.waitFor();
    await expect.poll(() => query.evaluate((el) => el === document.activeElement)).toBe(true);
    await query.pressSequentially('gece');
    await eventually(() => page.locator('[data-part="palette-list"] [data-entry-id]').allTextContents()).toEqual(['Gece EkibiSohbetlerGrup']);
    await shoot(page, 'palette');
    await page.keyboard.press('Enter');
    await eventually(() => textsOf(page, '[data-part="conversation-title"]')).toEqual(['Gece Ekibi']);
    expect(await page.locator('[data-modal="command-palette"]').count()).toBe(0);
    expect(app.pageErrors).toEqual([]);
  });

  it('an invite link in the address joins once, and not again after a reload', async () => {
    const { control } = journey.service;
    const owner = control.issueTokens('ayse');
    const hub = (await (await fetch(`${journey.service.url}/api/v1/servers`, { headers: { Authorization: `Bearer ${owner.access_token}` } })).json())[0];
    const invite = await (
      await fetch(`${journey.service.url}/api/v1/servers/${hub.id}/invites`, {
        method: 'POST',
        headers: { Authorization: `Bearer ${owner.access_token}`, 'Content-Type': 'application/json' },
        body: '{"expires_in_hours":24}',
      })
    ).json();
    const app = journey.keep(await openSignedIn(journey, { path: `?invite=${invite.code}` }));
    const { page } = app;
    await eventually(() => textsOf(page, '[data-part="toast"]')).toEqual(['🏰 Davet linki ile Tomiza Topluluğu sunucusuna katıldın!']);
    await eventually(() => textsOf(page, '[data-part="server-name"]')).toEqual(['Tomiza Topluluğu']);
    expect(new URL(page.url()).search).toBe('');
    await page.reload();
    await page.waitForSelector('[data-screen="signed-in"]', { timeout: UI_TIMEOUT_MS });
    await eventually(() => page.locator('[data-part="rail-server"]').count()).toBe(3);
    expect(control.requests({ prefix: '/api/v1/invites/' }).filter((r) => r.path.endsWith('/join'))).toHaveLength(1);
    expect(app.pageErrors).toEqual([]);
  });

  it('an invite copy the clipboard refuses says so and still shows the link', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await page.evaluate(() => {
      Object.defineProperty(navigator, 'clipboard', { value: { writeText: () => Promise.reject(new DOMException('denied', 'NotAllowedError')) } });
      // The document's copy command, the second way to the clipboard, refuses as well.
      document.execCommand = () => false;
    });
    await page.locator('[data-part="rail-server"]', { hasText: 'VA' }).click();
    await page.getByRole('button', { name: 'Davet Kodu Kopyala' }).click();
    const toast = page.locator('[data-part="toast"]');
    await eventually(() => toast.getAttribute('data-kind')).toBe('error');
    expect(await toast.textContent()).toMatch(/^Panoya kopyalanamadı\. Elle kopyala: \S+invite\S+$/);
    expect(app.pageErrors).toEqual([]);
  });

  it("clicking server A then B ends on B even when A's answer comes last", async () => {
    const { control } = journey.service;
    const app = journey.keep(await openSignedIn(journey, { user: 'mert' }));
    const { page } = app;
    // mert is in both servers; the hub's detail answers late.
    await eventually(() => page.locator('[data-part="rail-server"]').count()).toBe(2);
    const hubButton = page.locator('[data-part="rail-server"]', { hasText: 'TO' });
    const hubId = await hubButton.locator('[data-server-id]').getAttribute('data-server-id');
    const before = control.requests().at(-1)?.seq ?? 0;
    control.addFault({ path: `/api/v1/servers/${hubId}`, method: 'GET', delay_ms: 1_200, times: 1 });
    await hubButton.click();
    await page.locator('[data-part="rail-server"]', { hasText: 'VA' }).click();
    await eventually(() => textsOf(page, '[data-part="server-name"]')).toEqual(['Valorant TR']);
    // The hub's late answer has come back and the page has handled it (and dropped it, or the check below fails).
    await waitForRequest(control, (r) => r.seq > before && r.method === 'GET' && r.path === `/api/v1/servers/${hubId}` && r.status === 200, 5_000);
    const hubAnswers = control.requests({ path: `/api/v1/servers/${hubId}` }).filter((r) => r.method === 'GET' && r.status === 200).length;
    await eventually(() => app.answersHandled(`/api/v1/servers/${hubId}`)).toBe(hubAnswers);
    expect(await textsOf(page, '[data-part="server-name"]')).toEqual(['Valorant TR']);
    expect(await textsOf(page, '[data-part="conversation-title"]')).toEqual(['genel']);
    expect(app.pageErrors).toEqual([]);
  });

  it("a closed server's owner gets the appeal dialog instead of the server", async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await page.locator('[data-part="rail-server"]', { hasText: 'ES' }).click();
    const appeal = page.locator('[data-modal="suspended-server"]');
    await eventually(() => textsOf(page, '[data-part="suspended-notice"]')).toEqual(['Sahte çekiliş duyuruları nedeniyle sunucu kapatıldı.']);
    await shoot(page, 'appeal');
    await appeal.locator('textarea').fill('Çekiliş botunu kaldırdık, yöneticileri değiştirdik.');
    await appeal.getByRole('button', { name: 'Sunucu Ban Açma Talebini Gönder' }).click();
    await eventually(() => appeal.count()).toBe(0);
    await eventually(() => page.locator('[data-part="toast"]').getAttribute('data-kind')).toBe('success');
    expect(app.pageErrors).toEqual([]);
  });

  it('the media tab shows every kind of attachment and counts the links', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await page.locator(conversationRow('Klip Arşivi')).click();
    await page.getByRole('tab', { name: 'Medya' }).click();
    const gallery = page.locator('[data-part="gallery"]');
    for (const part of ['image', 'sticker', 'voice-note', 'video', 'view-once', 'file-chip']) {
      await gallery.locator(`[data-part="${part}"]`).first().waitFor({ timeout: UI_TIMEOUT_MS });
    }
    expect(await gallery.locator('h2').nth(1).textContent()).toBe('Paylaşılan Linkler (2)');
    await shoot(page, 'media');
    expect(app.pageErrors).toEqual([]);
  });
});
