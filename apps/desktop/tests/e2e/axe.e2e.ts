// What the checker of the WCAG 2.1 A and AA rules (axe-core) finds on the main screens and dialogs,
// in a light ("cloud") and a dark ("twilight") palette: no serious or critical violation anywhere.
// The checker is loaded into the built page as the page runs it, after entrance animations ended,
// so it measures the colours the components draw on their surfaces, not only the theme's tokens.
// In Chromium against the fake service.

import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { AXE_FINDINGS, AXE_SOURCE, reported, type AxeFinding } from './axeSupport';
import { journeyPerFile } from './harness';
import { openSignedIn, shoot, UI_TIMEOUT_MS } from './shellSupport';
import { openSignInPage, showsScreen } from './signinSupport';

const journey = journeyPerFile();

const PALETTES = ['cloud', 'twilight'] as const;

async function seriousFindings(page: Page): Promise<AxeFinding[]> {
  if (!(await page.evaluate(() => 'axe' in window))) await page.evaluate(AXE_SOURCE);
  return reported(await page.evaluate<AxeFinding[]>(AXE_FINDINGS));
}

const railButton = (page: Page, label: string) => page.locator('[data-part="rail"]').getByRole('button', { name: label });
const modal = (page: Page, id: string) => page.locator(`[data-modal="${id}"]`);

async function openModalFromRail(page: Page, label: string | RegExp, id: string): Promise<void> {
  await railButton(page, label as string).click();
  await modal(page, id).waitFor({ timeout: UI_TIMEOUT_MS });
}

async function openTab(page: Page, railLabel: string, id: string, tab: string): Promise<void> {
  await openModalFromRail(page, railLabel, id);
  await modal(page, id).getByRole('tab', { name: tab }).click();
  await modal(page, id).getByRole('tab', { name: tab, selected: true }).waitFor({ timeout: UI_TIMEOUT_MS });
}

async function openServer(page: Page, name: string): Promise<void> {
  await page.locator('[data-part="rail"] [data-part="rail-server"]', { has: page.locator('[data-server-id]') }).and(page.locator(`[aria-label*="${name}"]`)).click();
  await page.locator('[data-part="server-name"]', { hasText: name }).waitFor({ timeout: UI_TIMEOUT_MS });
}

async function openConversation(page: Page, name: string): Promise<void> {
  await page.locator('[data-part="conversation-list"] [data-conversation-id]', { hasText: name }).first().click();
  await page.locator('[data-part="composer-input"]').waitFor({ timeout: UI_TIMEOUT_MS });
}

/** Each screen as the user reaches it from the signed-in start, in a window wide enough for the right panel. */
const SCREENS: [string, (page: Page) => Promise<void>][] = [
  ['home', async () => undefined],
  ['a direct conversation', (page) => openConversation(page, 'Zeynep Arslan')],
  ['a group conversation', (page) => openConversation(page, 'Gece Ekibi')],
  ['a group with offline members in the right panel', async (page) => {
    await openConversation(page, 'Klip Arşivi');
    await page.locator('[data-part="members"] h2', { hasText: 'Diğer Üyeler' }).waitFor({ timeout: UI_TIMEOUT_MS });
  }],
  ['a server channel with its members', (page) => openServer(page, 'Valorant TR')],
  ['the in-conversation search', async (page) => {
    await openConversation(page, 'Zeynep Arslan');
    await page.getByRole('button', { name: 'Sohbette Ara' }).click();
    await page.getByPlaceholder('Mesajlarda ara...').waitFor({ timeout: UI_TIMEOUT_MS });
  }],
  ['friends', async (page) => {
    await page.locator('[data-part="friends-button"]').click();
    await modal(page, 'friends').waitFor({ timeout: UI_TIMEOUT_MS });
  }],
  ['a user card', async (page) => {
    await openConversation(page, 'Gece Ekibi');
    await page.locator('[data-part="members"] button', { hasText: 'Mert Demir' }).first().click();
    await modal(page, 'user-card').waitFor({ timeout: UI_TIMEOUT_MS });
  }],
  ['the palette', (page) => openModalFromRail(page, 'Hızlı Arama (Ctrl+K)', 'command-palette')],
  ['the market', (page) => openModalFromRail(page, 'Tomiza Market — Kozmetik & Cüzdan', 'market')],
  ['the gamer lobby', (page) => openModalFromRail(page, 'Oyuncu Lobisi — Takım & Ekip Bul (LFG)', 'gamer-hub')],
  ['discovery', (page) => openModalFromRail(page, 'Sunucu Keşfet & Hazır Şablonlar', 'discovery')],
  ['quests', (page) => openModalFromRail(page, 'Görevler, Aim Arenası & T-Kristal (💎)', 'quests')],
  ['creating a server', (page) => openModalFromRail(page, 'Sunucu Oluştur veya Katıl', 'create-server')],
  ['the inbox', (page) => openModalFromRail(page, 'Gelen Kutusu (@Etiketler & Hatırlatıcılar)', 'inbox')],
  ...['Profil & Hesap', 'Görünüm & Sesler', 'Ses, Performans & Sunucu', 'Gizlilik, Oturum & KVKK', '2FA, Bağlantılar & Erişim'].map(
    (tab): [string, (page: Page) => Promise<void>] => [`settings: ${tab}`, (page) => openTab(page, 'Ayarlar, Temalar, 2FA ve Destek', 'settings', tab)],
  ),
  ...['Envanterim', 'T-Kristal Nasıl Kazanılır', 'Kristal Geçmişim'].map(
    (tab): [string, (page: Page) => Promise<void>] => [`market: ${tab}`, (page) => openTab(page, 'Tomiza Market — Kozmetik & Cüzdan', 'market', tab)],
  ),
  ...['Kullanıcılar & Yetkiler', 'Genel Bakış & Duyuru', 'Market & T-Kristal', 'Sunucular & Roller', 'Ban Açma Talepleri', 'Şikayetler (5651)', '5651 Erişim Kayıtları'].map(
    (tab): [string, (page: Page) => Promise<void>] => [`moderation: ${tab} (signed in as staff)`, (page) => openTab(page, 'Uygulama İçi Yönetim & Moderasyon Merkezi', 'moderation', tab)],
  ),
  ['server security', async (page) => {
    await openServer(page, 'Valorant TR');
    await page.getByRole('button', { name: 'AutoMod, Baskın Kalkanı & Maç Takvimi' }).click();
    await modal(page, 'server-security').waitFor({ timeout: UI_TIMEOUT_MS });
  }],
];

describe.each(PALETTES)('no serious accessibility violation in the "%s" palette', (theme) => {
  it('on the sign-in screen', async () => {
    const { page } = journey.keep(await journey.open({ storage: { tomiza_api_base_url: journey.service.url, tomiza_theme: theme }, blockUrls: ['http://127.0.0.1:8080/**'] }));
    await page.locator('[data-screen="auth"], form').first().waitFor({ timeout: UI_TIMEOUT_MS });
    expect(await seriousFindings(page)).toEqual([]);
  });

  it.each([
    ['a refused password', 'demo', 'yanlis-sifre'],
    ['a banned account with its appeal form', 'axe_yasakli', 'Yasak.Hesap.2025'],
  ])('on the sign-in screen after %s', async (_name, username, password) => {
    journey.service.control.seed({ users: [{ username: 'axe_yasakli', password: 'Yasak.Hesap.2025', account_status: 'banned', ban_reason: 'Hile yazılımı kullanımı.' }] });
    const { page } = journey.keep(await openSignInPage(journey, { storage: { tomiza_theme: theme } }));
    await showsScreen(page, 'auth');
    await page.getByPlaceholder('kuzey_gg veya kuzey@ornek.com').fill(username);
    await page.getByPlaceholder('Şifreni gir').fill(password);
    await page.getByRole('button', { name: 'Giriş Yap', exact: true }).last().click();
    await page.getByRole('alert').waitFor({ timeout: UI_TIMEOUT_MS });
    await shoot(page, `axe-${theme}-signin-${username}`);
    expect(await seriousFindings(page)).toEqual([]);
  });

  it.each(SCREENS)('on %s', async (name, reach) => {
    const user = name.includes('as staff') ? 'ayse' : 'demo';
    const { page } = journey.keep(await openSignedIn(journey, { user, storage: { tomiza_theme: theme } }));
    await page.setViewportSize({ width: 1400, height: 900 });
    await reach(page);
    await shoot(page, `axe-${theme}-${name.replace(/\W+/g, '-')}`);
    expect(await seriousFindings(page)).toEqual([]);
  });
});
