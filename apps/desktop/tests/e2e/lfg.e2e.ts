import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { dialog, railButton } from './communitySupport';
import { journeyPerFile } from './harness';
import { eventually, openSignedIn, shoot, textsOf } from './shellSupport';

const LOBBY = 'Oyuncu Lobisi — Takım & Ekip Bul (LFG)';

async function openLobby(page: Page) {
  await railButton(page, LOBBY).click();
  await dialog(page, 'gamer-hub').waitFor();
}

const adButtons = (page: Page) => textsOf(page, '[data-modal="gamer-hub"] [data-ad] button');

describe('looking-for-group lobby', () => {
  const journey = journeyPerFile();

  it('an ad made by one user is joined by another, whose button then opens the lobby; only the author or an admin may close it', async () => {
    const author = journey.keep(await openSignedIn(journey));
    await openLobby(author.page);
    const hub = dialog(author.page, 'gamer-hub');
    await hub.getByRole('button', { name: 'Takım İlanı Aç' }).click();
    await hub.getByPlaceholder('Kısa açıklama (ör. +2 mikrofonlu sakin takım arkadaşı arıyoruz, hemen giriyoruz!)').fill('Sakin takım arkadaşı arıyoruz');
    await shoot(author.page, 'lfg-form');
    await hub.getByRole('button', { name: 'İlanı Yayınla' }).dblclick();
    await eventually(() => textsOf(author.page, '[data-part="conversation-title"]')).toEqual(['🎮 Valorant Lobisi']);
    expect(journey.service.control.requests({ method: 'POST', path: '/api/v1/lfg' })).toHaveLength(1);

    const player = journey.keep(await openSignedIn(journey, { user: 'zeynep' }));
    await openLobby(player.page);
    await eventually(() => adButtons(player.page)).toEqual(['Takıma Katıl']);
    await dialog(player.page, 'gamer-hub').getByRole('button', { name: 'Takıma Katıl' }).click();
    await eventually(() => textsOf(player.page, '[data-part="conversation-title"]')).toEqual(['🎮 Valorant • Rekabetçi 5v5']);
    await openLobby(player.page);
    await eventually(() => adButtons(player.page)).toEqual(['Lobi Sohbetini Aç']);
    await shoot(player.page, 'lfg-joined');

    await openLobby(author.page);
    await eventually(() => adButtons(author.page)).toEqual(['Kapat', 'Lobi Sohbetini Aç']);
    const admin = journey.keep(await openSignedIn(journey, { user: 'ayse' }));
    await openLobby(admin.page);
    await eventually(() => adButtons(admin.page)).toEqual(['Kapat', 'Takıma Katıl']);
    const moderator = journey.keep(await openSignedIn(journey, { user: 'mert' }));
    await openLobby(moderator.page);
    await eventually(() => adButtons(moderator.page)).toEqual(['Takıma Katıl']);

    await dialog(admin.page, 'gamer-hub').locator('[data-ad]').getByRole('button', { name: 'Kapat' }).click();
    await eventually(() => dialog(admin.page, 'gamer-hub').getByText('Şu an bu kategoride açık lobi yok').count()).toBe(1);
    for (const app of [author, player, admin, moderator]) expect(app.pageErrors).toEqual([]);
  });
});
