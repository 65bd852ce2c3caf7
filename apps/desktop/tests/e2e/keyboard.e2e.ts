// Keyboard-only paths through the conversation column, and what a click does after a dialog
// closed by keyboard.

import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { journeyPerFile, waitForRequest } from './harness';
import { dialog, serviceAs } from './communitySupport';
import { eventually, openSignedIn, shoot } from './shellSupport';
import { DEMO_PASSWORD } from '../fake-service/index.mjs';
import { showsScreen } from './signinSupport';
import { fieldsWithoutName } from '../../src/testing/fieldNames';
import { pageProtocol, readNode } from './readingSupport';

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

  it('says on the text box whom a reply answers, and closing the reply by keyboard hands the focus back to the text box', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await openConversation(page, 'Gece Ekibi');
    await page.locator('[data-part="message-list"] > [data-message-id]', { hasText: 'Ben varım' }).focus();
    await pressUntil(page, 'Tab', async () => (await focusName(page)) === 'Yanıtla', 16);
    await page.keyboard.press('Enter');
    expect(await focusName(page)).toBe('composer-input');
    const send = await pageProtocol(page);
    expect((await readNode(send, '[data-part="composer-input"]'))?.description).toBe('Ayşe Kaya yanıtlanıyor — Ben varım 👍');
    await pressUntil(page, 'Shift+Tab', async () => (await focusName(page)) === 'Yanıtı kapat', 6);
    await page.keyboard.press('Enter');
    await page.locator('[data-part="reply-bar"]').waitFor({ state: 'detached' });
    await eventually(() => focusName(page)).toBe('composer-input');
    expect((await readNode(send, '[data-part="composer-input"]'))?.description).not.toContain('yanıtlanıyor');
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

  const PANELS = [
    { panel: 'pin-panel', trigger: 'Sabitlenmiş Mesajlar' },
    { panel: 'search-bar', trigger: 'Sohbette Ara' },
    { panel: 'room-activities', trigger: 'Birlikte İzle, Taktik Tahtası, Radyo & Mini Oyunlar' },
    { panel: 'gif-panel', trigger: 'GIF & Çıkartma Stüdyosu' },
    { panel: 'poll-form', trigger: 'Canlı Anket Oluştur' },
    { panel: 'schedule-panel', trigger: 'Zamanlanmış Mesaj' },
    { panel: 'emoji-picker', trigger: 'Emoji Seçici' },
  ];

  it('moves the focus into each inline panel, which follows its trigger, and Escape hands it back', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await openConversation(page, 'Gece Ekibi');
    for (const { panel, trigger } of PANELS) {
      const button = page.locator(`[data-part="conversation"] button[title="${trigger}"]`);
      await button.focus();
      await page.keyboard.press('Enter');
      await page.locator(`[data-part="${panel}"]`).waitFor();
      const where = await page.evaluate(
        ({ panel, trigger }) => {
          const opened = document.querySelector(`[data-part="${panel}"]`)!;
          const opener = document.querySelector(`[data-part="conversation"] button[title="${trigger}"]`)!;
          return {
            inside: opened.contains(document.activeElement),
            after: (opener.compareDocumentPosition(opened) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0,
          };
        },
        { panel, trigger },
      );
      expect({ panel, ...where }).toEqual({ panel, inside: true, after: true });
      expect({ panel, unnamed: await page.locator(`[data-part="${panel}"]`).evaluate(fieldsWithoutName) }).toEqual({ panel, unnamed: [] });
      await page.keyboard.press('Escape');
      await page.locator(`[data-part="${panel}"]`).waitFor({ state: 'detached' });
      expect({ panel, focus: await focusName(page) }).toEqual({ panel, focus: trigger === 'Birlikte İzle, Taktik Tahtası, Radyo & Mini Oyunlar' ? 'button' : trigger });
    }
    expect(app.pageErrors).toEqual([]);
  });

  it('keeps the composer in view with every panel open in a small window', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await page.setViewportSize({ width: 960, height: 640 });
    await openConversation(page, 'Gece Ekibi');
    for (const { panel, trigger } of PANELS) {
      await page.locator(`[data-part="conversation"] button[title="${trigger}"]`).click();
      await page.locator(`[data-part="${panel}"]`).waitFor();
    }
    await shoot(page, 'keyboard-all-panels');
    const box = await page.locator('[data-part="composer-input"]').boundingBox();
    expect(box).not.toBeNull();
    expect(box!.y).toBeGreaterThanOrEqual(0);
    expect(box!.y + box!.height).toBeLessThanOrEqual(640);
    expect(await page.locator('[data-part="message-area"]').evaluate((e) => e.getBoundingClientRect().height)).toBeGreaterThan(0);
    expect(app.pageErrors).toEqual([]);
  });

  it('never leaves the focus on the page after signing out, signing in, or choosing a conversation in the palette', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await page.getByRole('button', { name: 'Ayarlar, Temalar, 2FA ve Destek' }).click();
    await page.getByRole('button', { name: 'Çıkış Yap' }).focus();
    await page.keyboard.press('Enter');
    await showsScreen(page, 'auth');
    await eventually(() => page.evaluate(() => (document.activeElement as HTMLInputElement | null)?.autocomplete)).toBe('username');

    await page.keyboard.type('demo');
    await page.getByPlaceholder('Şifreni gir').fill(DEMO_PASSWORD);
    await page.keyboard.press('Enter');
    await showsScreen(page, 'signed-in');
    // No conversation is open yet: the list's first conversation holds the focus.
    await eventually(() => page.evaluate(() => Boolean(document.activeElement?.closest('[data-part="conversation-list"]')))).toBe(true);

    await page.keyboard.press('Control+k');
    await page.locator('[data-modal="command-palette"]').waitFor();
    await eventually(() => focusName(page)).toBe('palette-query');
    await page.keyboard.type('Gece');
    await page.keyboard.press('Enter');
    await page.locator('[data-modal="command-palette"]').waitFor({ state: 'detached' });
    await eventually(() => focusName(page)).toBe('composer-input');
    expect(await page.locator('[data-part="conversation-title"]').textContent()).toContain('Gece Ekibi');
    expect(app.pageErrors).toEqual([]);
  });

  it.each(['cloud', 'twilight'])('shows where the focus is on the sidebar search, the palette and the composer in the "%s" palette', async (theme) => {
    const app = journey.keep(await openSignedIn(journey, { storage: { tomiza_theme: theme } }));
    const { page } = app;
    await openConversation(page, 'Gece Ekibi');
    /** The outline drawn around the focused field or the box holding it. */
    const ring = (selector: string) =>
      page.evaluate((selector) => {
        const field = document.querySelector(selector)!;
        for (let element: Element | null = field; element; element = element.parentElement) {
          const style = getComputedStyle(element);
          if (style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2) return `${style.outlineStyle} ${style.outlineColor}`;
          if (element.tagName === 'LABEL' || element.hasAttribute('data-modal')) break;
        }
        return 'none';
      }, selector);
    const accent = await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--t-accent').trim());
    expect(accent).not.toBe('');

    await page.locator('[data-part="composer-input"]').focus();
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Tab');
    expect(await ring('[data-part="composer-input"]')).toMatch(/^solid /);
    await shoot(page, `keyboard-focus-composer-${theme}`);

    await page.locator('[data-part="sidebar-search"]').focus();
    expect(await ring('[data-part="sidebar-search"]')).toMatch(/^solid /);
    await shoot(page, `keyboard-focus-search-${theme}`);

    await page.keyboard.press('Control+k');
    await page.locator('[data-part="palette-query"]').waitFor();
    await eventually(() => ring('[data-part="palette-query"]')).toMatch(/^solid /);
    await shoot(page, `keyboard-focus-palette-${theme}`);
    expect(app.pageErrors).toEqual([]);
  });

  it('reads out a message someone else sends into the open conversation, once, and for the own one only that it was sent', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    const conversationId = await openConversation(page, 'Gece Ekibi');
    const region = page.locator('[data-part="arrivals"]');
    expect(await region.getAttribute('aria-live')).toBe('polite');
    expect(await region.textContent()).toBe('');
    expect(await page.locator('[data-part="message-area"] [aria-live]').count()).toBe(0);

    await serviceAs(journey, 'mert')('POST', `/api/v1/conversations/${conversationId}/messages`, { content: 'Rank için hazır mısınız?', message_type: 'text' });
    await eventually(() => region.textContent()).toBe('Mert Demir: Rank için hazır mısınız?');

    await page.locator('[data-part="composer-input"]').fill('Hazırım');
    await page.keyboard.press('Enter');
    await eventually(() => page.locator('[data-part="message-text"]', { hasText: 'Hazırım' }).count()).toBe(1);
    // The own message is not read back: only that it was sent.
    await eventually(() => region.textContent()).toBe('Mesaj gönderildi');
    expect(app.pageErrors).toEqual([]);
  });

  it('meets one stop per sender in a server channel: Tab from a row reaches the sender’s name, not the avatar beside it', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await page.locator('[data-part="rail"] [data-part="rail-server"][aria-label*="Valorant TR"]').click();
    await eventually(() => page.locator('[data-part="message-list"] > [data-message-id]:has([data-part="avatar"])').count()).toBeGreaterThan(0);
    const row = page.locator('[data-part="message-list"] > [data-message-id]:has([data-part="avatar"])').last();
    const rowName = `row:${await row.getAttribute('data-message-id')}`;
    await row.focus();
    await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => {
      const element = document.activeElement as HTMLElement;
      return { text: element.textContent?.trim(), avatar: Boolean(element.querySelector('[data-part="avatar"]')) };
    });
    expect(focused.avatar).toBe(false);
    expect(focused.text).toBe(await row.locator('[data-part="avatar"] [aria-label], [data-part="avatar"] img').first().evaluate((e) => e.getAttribute('aria-label') ?? e.getAttribute('alt')));
    await page.keyboard.press('Shift+Tab');
    expect(await focusName(page)).toBe(rowName);
    // The avatar still opens the sender's card by mouse.
    await row.locator('[data-part="avatar"]').click();
    await eventually(() => page.locator('[data-modal="user-card"]').count()).toBe(1);
    expect(app.pageErrors).toEqual([]);
  });

  it('shows the time of a message that continues its sender’s group to the keyboard, as to the pointer, in the stream style', async () => {
    const [conversationId] = journey.service.control.seed({ conversations: [{ kind: 'dm', members: ['demo', 'ayse'] }] }).conversations;
    const first = new Date(Date.now() - 120_000).toISOString();
    const second = new Date(Date.now() - 60_000).toISOString();
    const { messages } = journey.service.control.seed({
      messages: [
        { conversation_id: conversationId, sender: 'ayse', content: 'Geliyor musun?', created_at: first },
        { conversation_id: conversationId, sender: 'ayse', content: 'Başlıyoruz', created_at: second },
      ],
    });
    const app = journey.keep(await openSignedIn(journey, { storage: { tomiza_chat_style: 'stream' } }));
    const { page } = app;
    await page.locator(`[data-part="conversation-list"] [data-conversation-id="${conversationId}"]`).click();
    // A continuing row shows no header line: its only time is the one beside it, in the avatar's column.
    const time = page.locator(`[data-message-id="${messages[1]}"] span`, { hasText: /^\d\d:\d\d$/ });
    await time.waitFor({ state: 'attached' });
    const shown = () => time.evaluate((e) => getComputedStyle(e).visibility);
    expect(await shown()).toBe('hidden');
    await page.locator('[data-part="composer-input"]').focus();
    await pressUntil(page, 'Shift+Tab', async () => (await focusName(page)) === `row:${messages[1]}`, 6);
    expect(await shown()).toBe('visible');
    expect(app.pageErrors).toEqual([]);
  });

  it('deletes an own message by keyboard and keeps the focus in the list, on the row that took its place', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await openConversation(page, 'Zeynep Arslan');
    const own = await rowId(page, 'Hazırım! Ses kanalına geçiyorum.');
    const next = await page.evaluate((id) => document.querySelector(`[data-message-id="${id}"]`)?.nextElementSibling?.getAttribute('data-message-id'), own);
    await page.locator(`[data-message-id="${own}"]`).focus();
    await pressUntil(page, 'Tab', async () => (await focusName(page)) === 'Sil', 16);
    await page.keyboard.press('Enter');
    await page.locator(`[data-message-id="${own}"]`).waitFor({ state: 'detached' });
    await eventually(() => focusName(page)).toBe(`row:${next}`);
    expect(app.pageErrors).toEqual([]);
  });

  it('is one stop in the tab order: Tab enters the list at its newest row and leaves it after that row’s controls', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await openConversation(page, 'Gece Ekibi');
    const newest = await page.locator('[data-part="message-list"] > [data-message-id]').last().getAttribute('data-message-id');
    await page.locator('[data-part="conversation"] button[title="Sohbette Ara"]').focus();
    const inList = () => page.evaluate(() => Boolean(document.activeElement?.closest('[data-part="message-list"]')));
    await pressUntil(page, 'Tab', inList, 8);
    expect(await focusName(page)).toBe(`row:${newest}`);
    const inside = await pressUntil(page, 'Tab', async () => !(await inList()), 20);
    expect(await page.evaluate(() => Boolean(document.activeElement?.closest('[data-part="composer"]')))).toBe(true);
    // The newest row's reaction chip and bar, nothing of the row above it.
    expect(inside).toBeLessThanOrEqual(18);
    await pressUntil(page, 'Shift+Tab', async () => (await focusName(page)) === `row:${newest}`, 20);
    await page.keyboard.press('Shift+Tab');
    expect(await inList()).toBe(false);
    expect(app.pageErrors).toEqual([]);
  });

  it('moves through the settings tabs with Up, Down and End, and through a radio group with the arrows', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await page.getByRole('button', { name: 'Ayarlar, Temalar, 2FA ve Destek' }).click();
    await page.locator('[data-modal="settings"]').waitFor();
    const selectedTab = () => page.locator('[data-modal="settings"] [role="tab"][aria-selected="true"]').textContent();
    await page.locator('[data-modal="settings"] [role="tab"][aria-selected="true"]').focus();
    await page.keyboard.press('ArrowDown');
    expect(await selectedTab()).toBe('Görünüm & Sesler');
    expect(await page.evaluate(() => document.activeElement?.getAttribute('aria-selected'))).toBe('true');
    await page.keyboard.press('End');
    expect(await selectedTab()).toBe('2FA, Bağlantılar & Erişim');
    await page.keyboard.press('ArrowDown');
    expect(await selectedTab()).toBe('Profil & Hesap');

    await page.keyboard.press('ArrowDown');
    const chatStyle = page.locator('[role="radiogroup"][aria-label="Mesajlaşma Görünümü"] [role="radio"]');
    const checked = () => chatStyle.evaluateAll((radios) => radios.findIndex((r) => r.getAttribute('aria-checked') === 'true'));
    const before = await checked();
    await chatStyle.nth(before).focus();
    await page.keyboard.press('ArrowRight');
    expect(await checked()).toBe((before + 1) % (await chatStyle.count()));
    expect(await page.evaluate(() => document.activeElement?.getAttribute('aria-checked'))).toBe('true');
    expect(app.pageErrors).toEqual([]);
  });

  it('forwards from a row’s bar by keyboard: the panel takes the focus, Escape closes it back to the row, and so does a forward sent', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await openConversation(page, 'Gece Ekibi');
    const newest = await page.locator('[data-part="message-list"] > [data-message-id]').last().getAttribute('data-message-id');
    const inPanel = () => page.evaluate(() => Boolean(document.activeElement?.closest('[data-part="forward-panel"]')));
    for (const leave of ['Escape', 'Enter']) {
      await page.locator(`[data-message-id="${newest}"]`).focus();
      await pressUntil(page, 'Tab', async () => (await focusName(page)) === 'Başka Sohbete İlet', 16);
      await page.keyboard.press('Enter');
      await eventually(inPanel).toBe(true);
      // Escape gives up; Enter on the conversation the focus starts on sends the forward.
      await page.keyboard.press(leave);
      await page.locator('[data-part="forward-panel"]').waitFor({ state: 'detached' });
      await eventually(() => focusName(page)).toBe(`row:${newest}`);
    }
    await page.locator('[data-part="toast"]', { hasText: 'sohbetine iletildi!' }).waitFor();
    expect(app.pageErrors).toEqual([]);
  });

  it('reaches a member’s card and message buttons from the member list by Tab, as the pointer does by resting on the row', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await openConversation(page, 'Gece Ekibi');
    await page.locator('[data-part="members"] [data-member-id] > button', { hasText: 'Mert Demir' }).focus();
    const seen: string[] = [];
    for (let i = 0; i < 2; i += 1) {
      await page.keyboard.press('Tab');
      seen.push(await page.evaluate(() => document.activeElement?.getAttribute('aria-label') ?? 'none'));
    }
    expect(seen).toEqual(['Profil, Rank & QR Kartı: Mert Demir', 'Mesaj Gönder: Mert Demir']);
    await page.keyboard.press('Enter');
    await eventually(() => page.locator('[data-part="conversation-title"]').textContent()).toContain('Mert Demir');
    expect(app.pageErrors).toEqual([]);
  });

  it('moves the focus into the emoji picker again when another message’s bar asks for it while it is open, and reacts to that message', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await openConversation(page, 'Gece Ekibi');
    const [older, newest] = await page.locator('[data-part="message-list"] > [data-message-id]').evaluateAll((rows) => rows.slice(-2).map((r) => (r as HTMLElement).dataset.messageId));
    await page.locator(`[data-message-id="${newest}"]`).focus();
    await pressUntil(page, 'Tab', async () => (await focusName(page)) === 'Tüm Emojiler', 16);
    await page.keyboard.press('Enter');
    await eventually(() => page.evaluate(() => Boolean(document.activeElement?.closest('[data-part="emoji-picker"]')))).toBe(true);
    // Back to the list, up a row, and that row's picker.
    await page.locator(`[data-message-id="${newest}"]`).focus();
    await page.keyboard.press('ArrowUp');
    expect(await focusName(page)).toBe(`row:${older}`);
    await pressUntil(page, 'Tab', async () => (await focusName(page)) === 'Tüm Emojiler', 16);
    await page.keyboard.press('Enter');
    await eventually(() => page.evaluate(() => (document.activeElement as HTMLElement | null)?.dataset.emoji ?? null)).not.toBeNull();
    const emoji = await page.evaluate(() => (document.activeElement as HTMLElement).dataset.emoji);
    await page.keyboard.press('Enter');
    await page.locator('[data-part="emoji-picker"]').waitFor({ state: 'detached' });
    await eventually(() => page.locator(`[data-message-id="${older}"] [data-part="reactions"]`).textContent()).toContain(emoji);
    expect(app.pageErrors).toEqual([]);
  });

  it.each([
    [
      'a person’s card opened from the member list',
      async (page: Page) => {
        await page.locator('[data-part="members"] [data-member-id] > button', { hasText: 'Zeynep Arslan' }).focus();
        await page.keyboard.press('Enter');
        await page.locator('[data-modal="user-card"] button', { hasText: 'Mesaj' }).first().focus();
      },
    ],
    [
      'the member list',
      async (page: Page) => {
        await page.locator('[data-part="members"] [data-member-id] > button', { hasText: 'Zeynep Arslan' }).focus();
        await pressUntil(page, 'Tab', async () => (await focusName(page)) === 'member-message', 2);
      },
    ],
    [
      'the friends dialog',
      async (page: Page) => {
        await page.locator('[data-part="friends-button"]').click();
        await page.locator('[data-modal="friends"] button[aria-label^="Mesaj Gönder: Zeynep Arslan"]').focus();
      },
    ],
  ])('goes on in the composer of the conversation a message started from %s opens', async (_from, reach) => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await openConversation(page, 'Gece Ekibi');
    await reach(page);
    await page.keyboard.press('Enter');
    await eventually(() => page.locator('[data-part="conversation-title"]').textContent()).toContain('Zeynep Arslan');
    await eventually(() => focusName(page)).toBe('composer-input');
    expect(app.pageErrors).toEqual([]);
  });

  it('reacts from a row’s emoji picker by keyboard and comes back to the row, whose bar is gone meanwhile', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await openConversation(page, 'Gece Ekibi');
    const newest = await page.locator('[data-part="message-list"] > [data-message-id]').last().getAttribute('data-message-id');
    await page.locator(`[data-message-id="${newest}"]`).focus();
    await pressUntil(page, 'Tab', async () => (await focusName(page)) === 'Tüm Emojiler', 16);
    await page.keyboard.press('Enter');
    await eventually(() => page.evaluate(() => Boolean(document.activeElement?.closest('[data-part="emoji-picker"]')))).toBe(true);
    await page.keyboard.press('Escape');
    await page.locator('[data-part="emoji-picker"]').waitFor({ state: 'detached' });
    expect(await focusName(page)).toBe(`row:${newest}`);

    await pressUntil(page, 'Tab', async () => (await focusName(page)) === 'Tüm Emojiler', 16);
    await page.keyboard.press('Enter');
    await eventually(() => page.evaluate(() => (document.activeElement as HTMLElement | null)?.dataset.emoji ?? null)).not.toBeNull();
    const emoji = await page.evaluate(() => (document.activeElement as HTMLElement).dataset.emoji);
    await page.keyboard.press('Enter');
    await page.locator('[data-part="emoji-picker"]').waitFor({ state: 'detached' });
    expect(await focusName(page)).toBe(`row:${newest}`);
    await eventually(() => page.locator(`[data-message-id="${newest}"] [data-part="reactions"]`).textContent()).toContain(emoji);
    expect(app.pageErrors).toEqual([]);
  });
});
