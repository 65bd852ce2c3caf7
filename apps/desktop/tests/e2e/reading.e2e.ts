// What a screen reader hears, read from Chromium's accessibility tree against the fake service:
// message rows read as their content with the action bar a toolbar of its own, toggles read with
// their state, and counts and results said in words or through status regions.

import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { journeyPerFile, until } from './harness';
import { pageProtocol, readNode } from './readingSupport';
import { openSignedIn, shoot, UI_TIMEOUT_MS } from './shellSupport';

const journey = journeyPerFile();

async function openConversation(page: Page, conversationId: string, rows: number): Promise<void> {
  await page.locator(`[data-part="conversation-list"] [data-conversation-id="${conversationId}"]`).click();
  await page.waitForFunction((n) => document.querySelectorAll('[data-part="message-list"] > [data-message-id]').length === n, rows, { timeout: UI_TIMEOUT_MS });
}

describe('message rows as a screen reader reads them', () => {
  it('reads sender, text, time and reactions in words, the own bubble with the own name, and never the bar', async () => {
    const [conversationId] = journey.service.control.seed({ conversations: [{ kind: 'dm', members: ['demo', 'ayse'] }] }).conversations;
    const { messages } = journey.service.control.seed({
      messages: [
        { conversation_id: conversationId, sender: 'ayse', content: 'Ben **varım**', reactions: { '👍': ['demo', 'ayse'] } },
        { conversation_id: conversationId, sender: 'demo', content: 'Süper', read_by: ['ayse'] },
      ],
    });
    const { page } = journey.keep(await openSignedIn(journey));
    await openConversation(page, conversationId, 2);
    const send = await pageProtocol(page);

    const theirs = `[data-message-id="${messages[0]}"]`;
    await page.locator(theirs).focus();
    await page.waitForSelector(`${theirs} [data-part="message-actions"]`, { timeout: UI_TIMEOUT_MS });
    const row = await readNode(send, theirs);
    expect(row?.name).toMatch(/^Ayşe Kaya, Ben varım, \d\d:\d\d, tepkiler: 👍 2 kişi, siz de$/);
    expect(row?.props.focused).toBe(true);
    expect(await readNode(send, `${theirs} [data-part="message-actions"]`)).toMatchObject({ role: 'toolbar', name: 'Mesaj işlemleri' });

    const own = await readNode(send, `[data-message-id="${messages[1]}"]`);
    expect(own?.name).toMatch(/^Demo Oyuncu, Süper, \d\d:\d\d, okundu$/);
  });
});

describe('states read as they are', () => {
  it('reads a hidden spoiler as hidden text until it is opened, as the row reads it', async () => {
    const [conversationId] = journey.service.control.seed({ conversations: [{ kind: 'dm', members: ['demo', 'ayse'] }] }).conversations;
    const { messages } = journey.service.control.seed({ messages: [{ conversation_id: conversationId, sender: 'ayse', content: 'Kadro: ||Mert ve Can||' }] });
    const { page } = journey.keep(await openSignedIn(journey));
    await openConversation(page, conversationId, 1);
    const send = await pageProtocol(page);
    const spoiler = `[data-message-id="${messages[0]}"] [data-part="spoiler"]`;
    expect((await readNode(send, `[data-message-id="${messages[0]}"]`))?.name).toMatch(/^Ayşe Kaya, Kadro: gizli metin, /);
    expect(await readNode(send, spoiler)).toMatchObject({ role: 'button', name: 'gizli metin', props: { pressed: 'false' } });
    await page.locator(spoiler).click();
    expect(await readNode(send, spoiler)).toMatchObject({ name: 'Mert ve Can', props: { pressed: 'true' } });
  });

  it('reads the pin toggles by whether the message is pinned and whether the pins panel is open, the count beside the header’s', async () => {
    const [conversationId] = journey.service.control.seed({ conversations: [{ kind: 'dm', members: ['demo', 'ayse'] }] }).conversations;
    const { messages } = journey.service.control.seed({ messages: [{ conversation_id: conversationId, sender: 'ayse', content: 'Akşam 21:00' }] });
    const { page } = journey.keep(await openSignedIn(journey));
    await openConversation(page, conversationId, 1);
    const send = await pageProtocol(page);
    const row = `[data-message-id="${messages[0]}"]`;
    const pinToggle = `${row} [data-action="Mesajı Sabitle / Kaldır"]`;
    const header = '[data-part="conversation"] button[title="Sabitlenmiş Mesajlar"]';
    await page.locator(row).focus();
    await page.waitForSelector(pinToggle, { timeout: UI_TIMEOUT_MS });
    expect((await readNode(send, pinToggle))?.props.pressed).toBe('false');
    expect((await readNode(send, header))?.props.pressed).toBe('false');
    await page.locator(pinToggle).click();
    await page.waitForSelector('[data-part="pin-count"]', { timeout: UI_TIMEOUT_MS });
    expect((await readNode(send, pinToggle))?.props.pressed).toBe('true');
    // One pin, the panel closed: the header's toggle says how many, and is not pressed.
    const closed = await readNode(send, header);
    expect([closed?.name, closed?.props.pressed, closed?.description]).toEqual(['Sabitlenmiş Mesajlar', 'false', '1 sabitlenmiş mesaj']);
    await page.locator(header).click();
    await page.waitForSelector('[data-part="pin-panel"]', { timeout: UI_TIMEOUT_MS });
    expect((await readNode(send, header))?.props.pressed).toBe('true');
  });

  it('reads a translation with its message, and the translate toggle as pressed while it shows', async () => {
    const [conversationId] = journey.service.control.seed({ conversations: [{ kind: 'dm', members: ['demo', 'ayse'] }] }).conversations;
    const { messages } = journey.service.control.seed({ messages: [{ conversation_id: conversationId, sender: 'ayse', content: 'gg thanks' }] });
    const { page } = journey.keep(await openSignedIn(journey));
    await openConversation(page, conversationId, 1);
    const send = await pageProtocol(page);
    const row = `[data-message-id="${messages[0]}"]`;
    const translate = `${row} [data-action="Tek Tıkla Çevir"]`;
    await page.locator(row).focus();
    await page.waitForSelector(translate, { timeout: UI_TIMEOUT_MS });
    expect((await readNode(send, translate))?.props.pressed).toBe('false');
    await page.locator(translate).click();
    await page.waitForSelector(`${row} [data-part="translation"]`, { timeout: UI_TIMEOUT_MS });
    expect((await readNode(send, translate))?.props.pressed).toBe('true');
    expect((await readNode(send, row))?.name).toMatch(/^Ayşe Kaya, gg thanks, \[Çeviri TR\]: iyi oyundu teşekkürler, \d\d:\d\d$/);
  });

  it('says how many messages a search finds in a status region that was there before the query', async () => {
    const [conversationId] = journey.service.control.seed({ conversations: [{ kind: 'dm', members: ['demo', 'ayse'] }] }).conversations;
    journey.service.control.seed({
      messages: [
        { conversation_id: conversationId, sender: 'ayse', content: 'Rank atalım mı?' },
        { conversation_id: conversationId, sender: 'demo', content: 'Olur, rank 21:00' },
        { conversation_id: conversationId, sender: 'ayse', content: 'Tamam' },
      ],
    });
    const { page } = journey.keep(await openSignedIn(journey));
    await openConversation(page, conversationId, 3);
    const send = await pageProtocol(page);
    await page.locator('[data-part="conversation"] button[title="Sohbette Ara"]').click();
    const count = '[data-part="search-bar"] [data-part="search-count"]';
    expect(await readNode(send, count)).toMatchObject({ role: 'status', props: { live: 'polite' } });
    await page.keyboard.type('rank');
    await expect.poll(() => page.locator(count).textContent(), { timeout: UI_TIMEOUT_MS }).toBe('2 sonuç');
    expect((await readNode(send, count))?.role).toBe('status');
  });

  it('says in the friends dialog that a query found nobody, through a status that was there while it found people', async () => {
    const { page } = journey.keep(await openSignedIn(journey));
    const send = await pageProtocol(page);
    await page.locator('[data-part="friends-button"]').click();
    const status = '[data-modal="friends"] [data-part="directory-status"]';
    await page.locator('[data-modal="friends"] [data-section="directory"] [data-person]').first().waitFor({ timeout: UI_TIMEOUT_MS });
    expect(await readNode(send, status)).toMatchObject({ role: 'status', props: { live: 'polite' } });
    await page.getByPlaceholder('Kullanıcı adı (@kullanici), isim veya e-posta yaz...').fill('kimsebuadadegil');
    await expect.poll(() => page.locator(status).textContent(), { timeout: UI_TIMEOUT_MS }).toBe('Eşleşen başka kullanıcı bulunamadı.');
    expect((await readNode(send, status))?.role).toBe('status');
  });

  it('reads a poll’s options as a group named by its question', async () => {
    const [conversationId] = journey.service.control.seed({ conversations: [{ kind: 'dm', members: ['demo', 'ayse'] }] }).conversations;
    const { page } = journey.keep(await openSignedIn(journey));
    await openConversation(page, conversationId, 0);
    await page.locator('[data-part="conversation"] button[title="Canlı Anket Oluştur"]').click();
    await page.locator('[data-part="poll-question"]').fill('Hangi harita?');
    await page.locator('[data-part="poll-option"]').nth(0).fill('Bind');
    await page.locator('[data-part="poll-option"]').nth(1).fill('Haven');
    await page.getByRole('button', { name: 'Anketi Gönder' }).click();
    const option = '[data-part="message-area"] [data-part="poll"] [data-option="0"]';
    await page.waitForSelector(option, { timeout: UI_TIMEOUT_MS });
    const send = await pageProtocol(page);
    expect(await readNode(send, `[data-part="message-area"] [data-part="poll"] [role="group"]`)).toMatchObject({ role: 'group', name: 'Hangi harita?' });
    expect(await page.locator(option).evaluate((e) => e.closest('[role="group"]') !== null)).toBe(true);
  });
});

describe('what the user did, said in words', () => {
  it('says a sent message, an added reaction and a deleted message in the conversation\'s polite region', async () => {
    const [conversationId] = journey.service.control.seed({ conversations: [{ kind: 'dm', members: ['demo', 'can'] }] }).conversations;
    journey.service.control.seed({ messages: [{ conversation_id: conversationId, sender: 'can', content: 'Selam' }] });
    const { page } = journey.keep(await openSignedIn(journey));
    await openConversation(page, conversationId, 1);
    const said = () => page.locator('[data-part="conversation"] [data-part="arrivals"]').textContent();
    await page.locator('[data-part="composer-input"]').fill('Geliyorum');
    await page.keyboard.press('Enter');
    await expect.poll(said, { timeout: UI_TIMEOUT_MS }).toBe('Mesaj gönderildi');
    const own = page.locator('[data-part="message-list"] > [data-message-id]', { hasText: 'Geliyorum' });
    await own.hover();
    await own.locator('[data-action="👍"]').click();
    await expect.poll(said, { timeout: UI_TIMEOUT_MS }).toBe('Tepki eklendi: 👍');
    await own.locator('[data-action="Sil"]').click();
    await expect.poll(said, { timeout: UI_TIMEOUT_MS }).toBe('Mesaj silindi');
  });
});

describe('calls and notices as a screen reader hears them', () => {
  it('announces a ringing call by who and how, on the part that takes the focus', async () => {
    const [conversationId] = journey.service.control.seed({ conversations: [{ kind: 'dm', members: ['demo', 'ayse'] }] }).conversations;
    const { page } = journey.keep(await openSignedIn(journey));
    const ayse = journey.service.control.users().find((u: { username: string }) => u.username === 'ayse');
    const demoId = journey.service.control.users().find((u: { username: string }) => u.username === 'demo')?.id;
    // A ring pushed before the app's gateway is connected would reach nobody.
    await until('the app connected to the gateway', () => journey.service.control.clients().filter((c: { user_id: string }) => c.user_id === demoId).length, (n) => n > 0);
    journey.service.control.push('demo', { type: 'call.signal', action: 'ring', conversation_id: conversationId, caller_id: ayse!.id, caller_name: 'Ayşe Kaya', video: true });
    await page.waitForFunction(() => document.activeElement?.getAttribute('data-part') === 'incoming-call', undefined, { timeout: UI_TIMEOUT_MS });
    const send = await pageProtocol(page);
    expect(await readNode(send, '[data-modal="incoming-call"]')).toMatchObject({ role: 'alertdialog', name: 'Gelen görüntülü çağrı: Ayşe Kaya' });
    const ringing = await readNode(send, '[data-part="incoming-call"]');
    expect(ringing).toMatchObject({ role: 'group', name: 'Gelen görüntülü çağrı: Ayşe Kaya' });
    expect(ringing?.props.focused).toBe(true);
  });

  it('reads a notice through a region that was there before it', async () => {
    const app = await openSignedIn(journey);
    const { page } = journey.keep(app);
    const send = await pageProtocol(page);
    expect((await readNode(send, '[data-part="notice-region"]'))?.props.live).toBe('polite');
    // A notice pushed before the app's gateway is connected would reach nobody.
    await until('the app connected to the gateway', () => journey.service.control.clients().filter((c: { user_id: string }) => c.user_id === app.userId).length, (n) => n > 0);
    journey.service.control.push('demo', { type: 'system.announcement', title: 'Bakım', message: 'Bu gece bakım var.' });
    await page.waitForSelector('[data-part="notice-region"] [data-part="notice"]', { timeout: UI_TIMEOUT_MS });
  });
});

describe('names read once and in words', () => {
  it('reads a conversation row with its name once and its unread count in words, the friend requests’ count in words, and the title as a heading holding its button', async () => {
    const [conversationId] = journey.service.control.seed({ conversations: [{ kind: 'dm', members: ['demo', 'elif'] }] }).conversations;
    journey.service.control.seed({ messages: [{ conversation_id: conversationId, sender: 'elif', content: 'Akşam oynuyor muyuz?' }] });
    const { page } = journey.keep(await openSignedIn(journey));
    const row = `[data-part="conversation-list"] [data-conversation-id="${conversationId}"]`;
    await page.waitForSelector(`${row} [data-part="unread-badge"]`, { timeout: UI_TIMEOUT_MS });
    const send = await pageProtocol(page);
    const name = (await readNode(send, row))?.name ?? '';
    expect(name.split('Elif Şahin').length - 1, name).toBe(1);
    expect(name).toContain('1 okunmamış mesaj');
    // The demo account has one friend request waiting: its count is read with its words too.
    expect((await readNode(send, '[data-part="friends-button"]'))?.name).toBe('Arkadaşlar 1 arkadaşlık isteği');
    await page.locator(row).click();
    await page.waitForSelector('[data-part="conversation-header"] h1 button', { timeout: UI_TIMEOUT_MS });
    expect(await readNode(send, '[data-part="conversation-header"] h1')).toMatchObject({ role: 'heading', name: expect.stringContaining('Elif Şahin') });
  });

  it('names the channel type by its words', async () => {
    const { page } = journey.keep(await openSignedIn(journey));
    await page.click('[data-part="rail-server"][aria-label$=" – Valorant TR"]');
    await page.waitForSelector('select[aria-label="Kanal türü"]', { timeout: UI_TIMEOUT_MS });
    const send = await pageProtocol(page);
    expect((await readNode(send, 'select[aria-label="Kanal türü"] option[value="text"]'))?.name).toBe('Metin (#)');
  });

  it('names the password field by its label alone, not with the button beside it', async () => {
    const { page } = journey.keep(await journey.open({ waitUntil: 'domcontentloaded' }));
    await page.waitForSelector('[data-screen="auth"] input[autocomplete="current-password"]', { timeout: UI_TIMEOUT_MS });
    const send = await pageProtocol(page);
    expect((await readNode(send, 'input[autocomplete="current-password"]'))?.name).toBe('Şifre');
  });
});

describe('skipping to the content', () => {
  it('offers "İçeriğe geç" first in the page and first in the sidebar, each taking the focus to the messages', async () => {
    const [conversationId] = journey.service.control.seed({ conversations: [{ kind: 'dm', members: ['demo', 'mert'] }] }).conversations;
    const { messages } = journey.service.control.seed({ messages: [{ conversation_id: conversationId, sender: 'mert', content: 'Hazır mısın?' }] });
    const { page } = journey.keep(await openSignedIn(journey));
    await openConversation(page, conversationId, 1);
    const focused = () => page.evaluate(() => { const e = document.activeElement as HTMLElement | null; return e?.dataset.part ?? e?.dataset.messageId ?? e?.outerHTML.slice(0, 120) ?? 'none'; });
    const first = await page.evaluate(() => document.querySelector<HTMLElement>('[data-screen="signed-in"] a[href], [data-screen="signed-in"] button')?.dataset.part);
    expect(first).toBe('skip-link-page');
    for (const link of ['skip-link-page', 'skip-link-sidebar']) {
      // It stands right before the first control of what it skips: Shift+Tab from there reaches it.
      await page.evaluate((part) => {
        const target = document.querySelector<HTMLElement>(`[data-part="${part}"]`)!;
        const stops = [...document.querySelectorAll<HTMLElement>('a[href], button, input, [tabindex="0"]')].filter((e) => e.getClientRects().length > 0 || e === target);
        stops[stops.indexOf(target) + 1].focus();
      }, link);
      await page.keyboard.press('Shift+Tab');
      expect(await focused()).toBe(link);
      await shoot(page, `reading-${link}`);
      const box = await page.locator(`[data-part="${link}"]`).boundingBox();
      expect(box && box.width > 20 && box.height > 10).toBe(true);
      await page.keyboard.press('Enter');
      expect(await focused()).toBe(messages[0]);
    }
  });
});
