import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { journeyPerFile, waitForRequest } from './harness';
import { dialog, railButton, serviceAs, toastText, userId } from './communitySupport';
import { eventually, openSignedIn, shoot, textsOf } from './shellSupport';


async function openFriends(page: Page) {
  await page.locator('[data-part="friends-button"]').click();
  await dialog(page, 'friends').waitFor();
}

async function openCardFromFriends(page: Page, username: string) {
  await openFriends(page);
  await dialog(page, 'friends').locator(`[data-person="${username}"]`).first().click();
  await dialog(page, 'user-card').waitFor();
}

/** Opens the DM with the named person from the sidebar, then that person's card from one of their messages. */
async function openCardFromMessage(page: Page, displayName: string) {
  await page.locator('[data-part="conversation-list"] li', { hasText: displayName }).first().click();
  const sender = page.locator('[data-part="message-list"] [data-message-id] button', { hasText: displayName }).first();
  await sender.click();
  await dialog(page, 'user-card').waitFor();
}

describe('people: user card and friends dialog', () => {
  const journey = journeyPerFile();

  it('a card opened from a message loads, saves the private note, and keeps the typed note when a save fails', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await openCardFromMessage(page, 'Zeynep Arslan');
    const card = dialog(page, 'user-card');
    await eventually(() => textsOf(page, '[data-modal="user-card"] [data-part="mutual"] h3')).toContain('🏰 Ortak Sunucular (1)');
    expect(await card.locator('[data-part="mutual"]').textContent()).toContain('Valorant TR');
    const note = card.getByPlaceholder('Örn: Valorant turnuvasından tanıştığım takım kaptanı');
    await note.fill('Akşam takımının kaptanı');
    await card.getByRole('button', { name: 'Kaydet' }).click();
    await eventually(() => toastText(page)).toEqual(['Gizli not kaydedildi.']);
    const saved = await waitForRequest(journey.service.control, (r) => r.method === 'PUT' && r.path.endsWith('/note'));
    expect(saved.body).toEqual({ secret_note: 'Akşam takımının kaptanı' });

    journey.service.control.addFault({ path: '/api/v1/users/:id/note', method: 'PUT', status: 500, times: 1 });
    await note.fill('Bunu kaybetme');
    await card.getByRole('button', { name: 'Kaydet' }).click();
    await eventually(() => page.locator('[data-part="toast"][data-kind="error"]').count()).toBe(1);
    expect(await note.inputValue()).toBe('Bunu kaybetme');
    await shoot(page, 'people-card');
    expect(app.pageErrors).toEqual([]);
  });

  it('a card that cannot load names nobody: "oyuncu" is shown, but no request, link or report goes out in that name', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    const { control } = journey.service;
    await page.locator('[data-part="conversation-list"] li', { hasText: 'Zeynep Arslan' }).first().click();
    const conversationId = await page.locator('[data-part="conversation"]').getAttribute('data-conversation-id');
    const stranger = userId(journey, 'oyuncu');
    control.addFault({ path: `/api/v1/users/${stranger}/card`, status: 500 });
    // The live message must not race the page: its history is in and its gateway is connected.
    await eventually(() => page.locator('[data-part="message-list"] [data-message-id]').count()).toBeGreaterThan(0);
    const demoId = userId(journey, 'demo');
    await eventually(() => control.clients().filter((c: { user_id: string }) => c.user_id === demoId).length).toBe(1);
    const pushed = control.push('demo', {
      type: 'message.created',
      message: { id: 'msg-nameless', conversation_id: conversationId, sender_id: stranger, content: 'Adsız mesaj', message_type: 'text', created_at: new Date().toISOString() },
    });
    expect(pushed.delivered).toBe(1);
    await page.locator('[data-message-id="msg-nameless"] button', { hasText: 'Kullanıcı' }).first().click();
    const card = dialog(page, 'user-card');
    await card.waitFor();
    await waitForRequest(control, (r) => r.path === `/api/v1/users/${stranger}/card` && r.status === 500);
    await eventually(() => card.locator('[data-part="profile-line"]').textContent()).toBe('@oyuncu');
    await card.getByRole('button', { name: 'Arkadaş Ekle' }).click({ force: true });
    expect(await card.getByRole('button', { name: 'Arkadaş Ekle' }).isDisabled()).toBe(true);
    expect(await card.getByRole('button', { name: 'Arkadaş Linki Kopyala' }).isDisabled()).toBe(true);
    expect(await card.getByRole('button', { name: /Kullanıcıyı Şikayet Et/ }).isDisabled()).toBe(true);
    await shoot(page, 'people-card-nameless');
    expect(control.requests({ path: '/api/v1/friends/request' })).toEqual([]);
    expect(app.pageErrors).toEqual([]);
  });

  it('the card of an account registered today warns that it is new', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await openCardFromFriends(page, 'yeni');
    await eventually(() => dialog(page, 'user-card').getByText('⚠️ Yeni Açılmış Hesap (<24 Saat)').count()).toBe(1);
    expect(app.pageErrors).toEqual([]);
  });

  it('accepting can’s request on the card turns the action into "Mesaj", which opens the DM', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await openCardFromFriends(page, 'can');
    const card = dialog(page, 'user-card');
    await shoot(page, 'people-card-can');
    await card.getByRole('button', { name: 'İsteği Kabul Et' }).click();
    await eventually(() => toastText(page)).toEqual(['Can Öztürk ile artık arkadaşsınız!']);
    await card.getByRole('button', { name: 'Mesaj' }).click();
    await dialog(page, 'user-card').waitFor({ state: 'detached' });
    await eventually(() => textsOf(page, '[data-part="conversation-title"]')).toEqual(['Can Öztürk']);
    expect(app.pageErrors).toEqual([]);
  });

  it('the friends dialog searches once on opening and once 200 ms after typing, dropping a late first answer', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    const { control } = journey.service;
    control.addFault({ path: '/api/v1/users/search', delay_ms: 1_500, times: 1 });
    await openFriends(page);
    const friends = dialog(page, 'friends');
    // The empty search has reached the service (and taken the delay) before anything is typed.
    await eventually(() => control.faults().length).toBe(0);
    await friends.getByPlaceholder('Kullanıcı adı (@kullanici), isim veya e-posta yaz...').pressSequentially('zey', { delay: 40 });
    await eventually(() => textsOf(page, '[data-section="directory"] [data-person] .font-semibold')).toEqual(['Zeynep Arslan']);
    await eventually(() => friends.getByText('Aranıyor...').count()).toBe(0);
    // The empty search answers late; once its answer is in, the list must still be the one for "zey".
    await waitForRequest(control, (r) => r.path === '/api/v1/users/search' && r.query === '?q=' && r.status === 200, 5_000);
    await eventually(() => app.answersHandled('/api/v1/users/search?q=')).toBe(1);
    expect(await textsOf(page, '[data-section="directory"] [data-person] .font-semibold')).toEqual(['Zeynep Arslan']);
    const searches = control.requests({ path: '/api/v1/users/search' }).map((r) => r.query);
    expect(searches.sort()).toEqual(['?q=', '?q=zey']);
    expect(app.pageErrors).toEqual([]);
  });

  it('pasting a shared friend link sends the request for its name, which makes the friendship', async () => {
    const app = journey.keep(await openSignedIn(journey, { user: 'zeynep' }));
    const { page } = app;
    await openFriends(page);
    const friends = dialog(page, 'friends');
    await friends.getByPlaceholder('Kullanıcı adı (@kullanici), isim veya e-posta yaz...').fill(`${journey.service.url}/?friend=can`);
    await friends.getByRole('button', { name: 'İstek Gönder' }).click();
    await eventually(() => toastText(page)).toEqual(['@can kullanıcısına arkadaşlık isteği gönderildi.']);
    const sent = await waitForRequest(journey.service.control, (r) => r.path === '/api/v1/friends/request');
    expect(sent.body).toEqual({ username: 'can' });
    await eventually(() => textsOf(page, '[data-section="outgoing"] [data-part="person-row"] .font-semibold')).toContain('Can Öztürk');
    await shoot(page, 'people-friends');
    expect(app.pageErrors).toEqual([]);
  });

  it('a group made by ticking zeynep, then ayse, sends them in that order and opens the group', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await page.getByRole('button', { name: 'Yeni Grup Sohbeti' }).click();
    const group = dialog(page, 'create-group');
    await group.getByPlaceholder('Grup adı (ör. Akşam Ekibi)').fill('Turnuva Ekibi');
    await group.getByRole('checkbox', { name: 'Zeynep Arslan' }).check();
    await group.getByRole('checkbox', { name: 'Ayşe Kaya' }).check();
    await shoot(page, 'people-group');
    await group.getByRole('button', { name: 'Grubu Oluştur (2 kişi)' }).click();
    await eventually(() => textsOf(page, '[data-part="conversation-title"]')).toEqual(['Turnuva Ekibi']);
    const created = journey.service.control.requests({ path: '/api/v1/conversations/group' });
    expect(created.map((r) => r.body)).toEqual([{ title: 'Turnuva Ekibi', member_ids: [userId(journey, 'zeynep'), userId(journey, 'ayse')] }]);
    expect(app.pageErrors).toEqual([]);
  });

  it('a status preset sends the game with presence "in_game"', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await page.getByRole('button', { name: 'Oyun / Durum Seçici' }).click();
    const picker = dialog(page, 'status-picker');
    await picker.getByRole('button', { name: 'Counter-Strike 2 • Premier' }).click();
    await shoot(page, 'people-status');
    await picker.getByRole('button', { name: 'Kaydet ve Göster' }).click();
    await eventually(() => toastText(page)).toEqual(['Durum ve oyun etkinliğin güncellendi!']);
    const sent = journey.service.control.requests({ method: 'PATCH', path: '/api/v1/users/me/status' });
    expect(sent.map((r) => r.body)).toEqual([{ presence: 'in_game', custom_status_emoji: '🔥', custom_status_text: '', game_activity: 'Counter-Strike 2 • Premier' }]);
    await dialog(page, 'status-picker').waitFor({ state: 'detached' });
    expect(app.pageErrors).toEqual([]);
  });

  it('an "@demo" mention from zeynep shows in the inbox, and a click opens its conversation', async () => {
    const asZeynep = serviceAs(journey, 'zeynep');
    const conversations = await asZeynep<{ id: string; kind: string; members: { username: string }[] }[]>('GET', '/api/v1/conversations');
    const dm = conversations.find((c) => c.kind === 'dm' && c.members.some((m) => m.username === 'demo'));
    await asZeynep('POST', `/api/v1/conversations/${dm?.id}/messages`, { content: '@demo bu akşam hazır mısın?', message_type: 'text' });

    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await page.getByRole('button', { name: 'Gelen Kutusu (@Etiketler & Hatırlatıcılar)' }).click();
    const inbox = dialog(page, 'inbox');
    const mention = inbox.locator('[data-section="mentions"] button').first();
    await eventually(() => mention.textContent()).toBe('@Etiketlendi • Zeynep Arslan@demo bu akşam hazır mısın?');
    await shoot(page, 'people-inbox');
    await mention.click();
    await eventually(() => page.locator(`[data-part="conversation"][data-conversation-id="${dm?.id}"]`).count()).toBe(1);
    await eventually(() => inbox.count()).toBe(0);
    expect(app.pageErrors).toEqual([]);
  });

  it('a support ticket reads "İnceleniyor" until the team answers, then "✓ Yanıtlandı" with the answer', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    const openSupport = async () => {
      await railButton(page, 'Ayarlar, Temalar, 2FA ve Destek').click();
      await page.getByRole('button', { name: 'Destek & Hata Bildir' }).click();
      await dialog(page, 'support').waitFor();
    };
    await openSupport();
    const support = dialog(page, 'support');
    await support.getByPlaceholder('Kısa konu başlığı...').fill('Kristal yüklenmedi');
    await support.getByPlaceholder('Sorununuzu veya başvurunuzu detaylıca yazın...').fill('Görev ödülü bakiyeme geçmedi.');
    await support.getByRole('button', { name: 'Destek Talebi Gönder' }).dblclick();
    await eventually(() => textsOf(page, '[data-ticket] header span')).toEqual(['İnceleniyor']);
    expect(journey.service.control.requests({ method: 'POST', path: '/api/v1/support/tickets' })).toHaveLength(1);

    const [thread] = await serviceAs(journey, 'ayse')<{ ticket: { id: string } }[]>('GET', '/api/v1/admin-panel/tickets');
    await serviceAs(journey, 'ayse')('POST', `/api/v1/admin-panel/tickets/${thread.ticket.id}/reply`, { body: 'Bakiyen düzeltildi.' });
    await support.getByRole('button', { name: 'Kapat' }).first().click();
    await openSupport();
    await eventually(() => textsOf(page, '[data-ticket] header span')).toEqual(['✓ Yanıtlandı']);
    expect(await dialog(page, 'support').locator('[data-ticket]').textContent()).toContain('🛡️ Tomiza Destek Ekibi: Bakiyen düzeltildi.');
    await shoot(page, 'people-support');
    expect(app.pageErrors).toEqual([]);
  });
});
