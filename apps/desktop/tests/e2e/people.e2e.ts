import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { journeyPerFile, waitForRequest } from './harness';
import { eventually, openSignedIn, shoot, textsOf } from './shellSupport';

const toastText = (page: Page) => textsOf(page, '[data-part="toast"]');
const dialog = (page: Page, name: string) => page.locator(`[data-modal="${name}"]`);

async function openFriends(page: Page) {
  await page.locator('[data-part="friends-button"]').click();
  await dialog(page, 'friends').waitFor();
}

async function openCardFromFriends(page: Page, username: string) {
  await openFriends(page);
  await dialog(page, 'friends').locator(`[data-person="${username}"]`).first().click();
  await dialog(page, 'user-card').waitFor();
}

describe('people: user card and friends dialog', () => {
  const journey = journeyPerFile();

  it('a card loads, saves the private note, and keeps the typed note when a save fails', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await openCardFromFriends(page, 'zeynep');
    const card = dialog(page, 'user-card');
    await eventually(() => textsOf(page, '[data-modal="user-card"] [data-part="mutual"] h4')).toEqual([
      '🏰 Ortak Sunucular (1)',
      '👥 Ortak Gruplar (1)',
      '🤝 Ortak Arkadaşlar (0)',
    ]);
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
    await friends.getByPlaceholder('Kullanıcı adı (@kullanici), isim veya e-posta yaz...').pressSequentially('zey', { delay: 40 });
    await eventually(() => textsOf(page, '[data-section="directory"] [data-person] .font-semibold')).toEqual(['Zeynep Arslan']);
    await eventually(() => friends.getByText('Aranıyor...').count()).toBe(0);
    // The empty search answers late; the list must still be the one for "zey".
    await new Promise((resolve) => setTimeout(resolve, 1_600));
    expect(await textsOf(page, '[data-section="directory"] [data-person] .font-semibold')).toEqual(['Zeynep Arslan']);
    const searches = control.requests({ path: '/api/v1/users/search' }).map((r) => r.query);
    expect(searches).toEqual(['?q=', '?q=zey']);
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
});
