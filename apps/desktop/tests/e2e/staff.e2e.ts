import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { journeyPerFile } from './harness';
import { eventually, openSignedIn, shoot, textsOf, UI_TIMEOUT_MS } from './shellSupport';

// The moderation console as staff meet it: ayse (admin) with the administration tabs, mert
// (moderator) with the three shared ones, and what their actions do to other users' open sessions.

const CONSOLE = '[data-modal="moderation"]';

async function openConsole(page: Page) {
  await page.locator('[data-part="rail"]').getByRole('button', { name: 'Uygulama İçi Yönetim & Moderasyon Merkezi', exact: true }).click();
  await page.locator(CONSOLE).waitFor({ timeout: UI_TIMEOUT_MS });
}

const tab = (page: Page, id: string) => page.locator(`${CONSOLE} [data-tab="${id}"]`);
const userRow = (page: Page, username: string) => page.locator(`${CONSOLE} li[data-user="${username}"]`);
const toast = (page: Page) => page.locator('[data-part="toast"]');

async function asService(url: string, path: string, body: unknown, token?: string) {
  const answer = await fetch(url + path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: JSON.stringify(body),
  });
  return { status: answer.status, body: await answer.json().catch(() => null) };
}

describe('moderation console', () => {
  const journey = journeyPerFile();

  it('as ayse, a slow first user search still ends with the list of the final search', async () => {
    const { page } = journey.keep(await openSignedIn(journey, { user: 'ayse' }));
    await openConsole(page);
    await eventually(() => page.locator(`${CONSOLE} li[data-user]`).count()).toBeGreaterThan(5);
    await shoot(page, 'console-users');
    journey.service.control.addFault({ path: '/api/v1/admin-panel/users', delay_ms: 1_500, times: 1 });
    const search = page.getByPlaceholder('Kullanıcı adı, ad soyad veya e-posta ara...');
    const firstAnswer = page.waitForResponse((r) => new URL(r.url()).search === '?q=z');
    await search.pressSequentially('ze');
    await eventually(() => textsOf(page, `${CONSOLE} li[data-user] p:first-child`)).toEqual(['Zeynep Arslan @zeynep']);
    // The first letter's answer ("z" alone) lands later and must not bring back its longer list.
    await (await firstAnswer).finished();
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
    expect(await textsOf(page, `${CONSOLE} li[data-user] p:first-child`)).toEqual(['Zeynep Arslan @zeynep']);
    const queries = journey.service.control.requests({ method: 'GET', path: '/api/v1/admin-panel/users' }).map((r) => r.query);
    expect(queries.slice(-2)).toEqual(['?q=z', '?q=ze']);
  });

  it('suspending zeynep signs her open session out', async () => {
    const zeynep = journey.keep(await openSignedIn(journey, { user: 'zeynep' }));
    const { page } = journey.keep(await openSignedIn(journey, { user: 'ayse' }));
    await openConsole(page);
    await userRow(page, 'zeynep').getByRole('button', { name: 'Askıya Al' }).click();
    await zeynep.page.locator('[data-screen="auth"]').waitFor({ timeout: UI_TIMEOUT_MS });
    await eventually(() => userRow(page, 'zeynep').textContent()).toContain('Askıda');
    expect(await userRow(page, 'zeynep').getByRole('button').allTextContents()).toContain('Aktif Et');
  });

  it('a broadcast reaches another user live', async () => {
    const demo = await openSignedIn(journey);
    journey.keep(demo);
    const { page } = journey.keep(await openSignedIn(journey, { user: 'ayse' }));
    await eventually(async () => journey.service.control.clients().filter((c) => c.user_id === demo.userId).length).toBe(1);
    await openConsole(page);
    await tab(page, 'overview').click();
    await page.locator(`${CONSOLE} [data-card="Toplam Kullanıcı"]`).waitFor();
    await page.getByPlaceholder('Duyuru başlığı (ör. Yeni Güncelleme)').fill('Bakım');
    await page.getByPlaceholder('Duyuru mesajı...').fill('Sunucular 22:00’de yeniden başlıyor.');
    await shoot(page, 'console-overview');
    await page.getByRole('button', { name: 'Duyuruyu Gönder' }).click();
    await eventually(() => demo.page.locator('[data-part="notice"]').textContent()).toContain('Sunucular 22:00’de yeniden başlıyor.');
    await eventually(() => toast(page).textContent()).toMatch(/^Sistem duyurusu \d+ çevrimiçi kullanıcıya iletildi!$/);
    expect(await page.getByPlaceholder('Duyuru başlığı (ör. Yeni Güncelleme)').inputValue()).toBe('');
  });

  it('a price typed as "39,90" is stored as 3990', async () => {
    const { page } = journey.keep(await openSignedIn(journey, { user: 'ayse' }));
    await openConsole(page);
    await tab(page, 'market').click();
    await page.getByPlaceholder('Ürün adı (örn: Zümrüt Çerçeve)').fill('Zümrüt Çerçeve');
    await page.getByPlaceholder('Fiyat ₺ (örn: 39.90)').fill('39,90');
    await page.getByRole('button', { name: 'Ürünü Yayınla' }).click();
    await eventually(() => toast(page).textContent()).toBe('Yeni ürün Tomiza Market vitrinine eklendi!');
    const created = journey.service.control.requests({ method: 'POST', path: '/api/v1/admin-panel/market/items' });
    expect(created.map((r) => r.body)).toEqual([expect.objectContaining({ title: 'Zümrüt Çerçeve', price_kurus: 3990, description: 'Özel Tomiza Market dijital ürünü' })]);
    await shoot(page, 'console-market');
  });

  it('as mert, a moderator sees three tabs and the console asks nothing of the administration panel', async () => {
    const { page } = journey.keep(await openSignedIn(journey, { user: 'mert' }));
    await openConsole(page);
    expect(await textsOf(page, `${CONSOLE} [role="tab"]`)).toEqual(['⚖️ Ban Açma Talepleri', 'Şikayetler (5651)', '5651 Erişim Kayıtları']);
    await tab(page, 'reports').click();
    await tab(page, 'audit').click();
    await page.getByRole('button', { name: 'Zinciri Doğrula' }).click();
    await page.locator(`${CONSOLE} [data-part="verdict"]`).waitFor();
    expect(journey.service.control.requests({ prefix: '/api/v1/admin-panel/' })).toEqual([]);
    expect(await page.getByRole('button', { name: 'JSON İndir' }).count()).toBe(0);
  });

  it('burak’s appeal approved by ayse lets burak sign in', async () => {
    const login = { identifier: 'burak', password: 'Tomiza.2024' };
    const appeal = await asService(journey.service.url, '/api/v1/auth/ban-appeal', { ...login, appeal_message: 'Kurallara bundan sonra uyacağım, söz.' });
    expect(appeal.status).toBe(200);
    const { page } = journey.keep(await openSignedIn(journey, { user: 'ayse' }));
    await openConsole(page);
    await tab(page, 'appeals').click();
    const card = page.locator(`${CONSOLE} [data-appeal="burak"]`);
    await card.waitFor({ timeout: UI_TIMEOUT_MS });
    await shoot(page, 'console-appeals');
    await card.getByRole('button', { name: '✓ Banı Aç' }).click();
    await eventually(() => card.textContent()).toContain('✓ Onaylandı');
    expect((await asService(journey.service.url, '/api/v1/auth/login', login)).status).toBe(200);
  });

  it('a reported message deleted from the console disappears from the open conversation', async () => {
    const demo = journey.keep(await openSignedIn(journey));
    await demo.page.locator('[data-part="conversation-list"] [data-conversation-id]', { hasText: 'Zeynep Arslan' }).click();
    const text = 'Süper, ekran paylaşımı açarım 🎮';
    const message = demo.page.locator('[data-message-id]', { hasText: text });
    await message.waitFor({ timeout: UI_TIMEOUT_MS });
    const messageId = await message.getAttribute('data-message-id');
    const { access_token } = journey.service.control.issueTokens('demo');
    const report = await asService(journey.service.url, '/api/v1/reports', { target_type: 'message', target_id: messageId, reason_code: 'spam', description: 'Reklam' }, access_token);
    expect(report.status).toBe(201);

    const mert = journey.keep(await openSignedIn(journey, { user: 'mert' }));
    await openConsole(mert.page);
    await tab(mert.page, 'reports').click();
    const card = mert.page.locator(`${CONSOLE} [data-report="${report.body.id}"]`);
    await card.waitFor({ timeout: UI_TIMEOUT_MS });
    expect(await card.textContent()).toContain('[MESSAGE] spam');
    await shoot(mert.page, 'console-reports');
    await card.getByRole('button', { name: 'Mesajı Sil' }).click();
    await eventually(() => message.count()).toBe(0);
    await eventually(() => textsOf(mert.page, `${CONSOLE} [data-report]`)).toEqual([]);
  });

  it('a broken chain shows its verdict; the download carries the dated file name', async () => {
    journey.service.control.addFault({ path: '/api/v1/admin-panel/audit-logs/verify', status: 200, body: { intact: false, checked_entries: 41, broken_at_id: 42 } });
    const { page } = journey.keep(await openSignedIn(journey, { user: 'ayse' }));
    await openConsole(page);
    // Something to log: a broadcast leaves an entry.
    await asService(journey.service.url, '/api/v1/admin-panel/broadcast', { title: 'a', message: 'b' }, journey.service.control.issueTokens('ayse').access_token);
    await tab(page, 'audit').click();
    await page.getByRole('button', { name: 'Zinciri Doğrula' }).click();
    await eventually(() => page.locator(`${CONSOLE} [data-part="verdict"]`).textContent()).toBe('UYARI: #42 kaydında tutarsızlık');
    await eventually(() => toast(page).textContent()).toBe('Uyarı: #42 kaydında tutarsızlık!');
    await shoot(page, 'console-audit');
    const download = page.waitForEvent('download');
    await page.getByRole('button', { name: 'JSON İndir' }).click();
    expect((await download).suggestedFilename()).toBe(`tomiza-5651-kayitlar-${new Date().toISOString().slice(0, 10)}.json`);
  });
});
