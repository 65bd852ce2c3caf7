import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { headerOf, journeyPerFile } from './harness';
import { eventually, openSignedIn, shoot, textsOf, UI_TIMEOUT_MS } from './shellSupport';

// The market and the quests as users meet them: buying, gifting and equipping against the fake
// service's economy, the vault's states, the daily claim, the aim arena under a controlled clock,
// and a copy the clipboard refuses.

const MARKET = '[data-modal="market"]';
const QUESTS = '[data-modal="quests"]';

const railButton = (page: Page, label: string) => page.locator('[data-part="rail"]').getByRole('button', { name: label, exact: true });

async function openMarket(page: Page) {
  await railButton(page, 'Tomiza Market — Kozmetik & Cüzdan').click();
  await page.locator(`${MARKET} [data-part="store-grid"]`).waitFor({ timeout: UI_TIMEOUT_MS });
}

const walletText = (page: Page) => page.locator(`${MARKET} [data-part="wallet"] span`).first().textContent();
const card = (page: Page, title: string) => page.locator(`${MARKET} article[data-item]`, { hasText: title });

describe('market and quests', () => {
  const journey = journeyPerFile();

  it('buying a frame lowers the balance, adds one order with an idempotency key, even on a double click', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await openMarket(page);
    await shoot(page, 'market-store');
    expect(await walletText(page)).toBe('💎 10.000 T-Kristal');

    await card(page, 'Siber Neon Çerçeve').getByRole('button', { name: '💎 1.500 ile Al' }).click();
    await page.locator(`${MARKET} [data-part="checkout"]`).waitFor();
    await shoot(page, 'market-checkout');
    await page.getByRole('button', { name: '💎 1.500 T-Kristal Harca ve Hemen Aç' }).dblclick();

    await eventually(() => walletText(page)).toBe('💎 8.500 T-Kristal');
    const checkouts = journey.service.control.requests({ method: 'POST', path: '/api/v1/market/checkout' });
    expect(checkouts).toHaveLength(1);
    expect(headerOf(checkouts[0], 'Idempotency-Key')).toMatch(/^[0-9a-f-]{36}$/);
    await page.getByRole('tab', { name: /Kristal Geçmişim/ }).click();
    await eventually(() => textsOf(page, `${MARKET} [data-order]`)).toEqual([expect.stringContaining('Siber Neon Çerçeve')]);
    expect(await page.getByRole('tab', { name: /Kristal Geçmişim/ }).textContent()).toBe('Kristal Geçmişim (1)');

    // Equipping it puts its frame on the live preview of the user.
    await page.getByRole('tab', { name: /Envanterim/ }).click();
    await page.locator(`${MARKET} li[data-item]`, { hasText: 'Siber Neon Çerçeve' }).getByRole('button', { name: 'Kuşan' }).click();
    await page.locator(`${MARKET} [data-part="live-preview"] .t-frame-cyber-neon`).waitFor({ timeout: UI_TIMEOUT_MS });
    await shoot(page, 'market-inventory');
    expect(app.pageErrors).toEqual([]);
  });

  it('a gift to "@ayse" reaches ayse live', async () => {
    const ayse = await openSignedIn(journey, { user: 'ayse' });
    journey.keep(ayse);
    const demo = journey.keep(await openSignedIn(journey));
    await eventually(async () => journey.service.control.clients().filter((c) => c.user_id === ayse.userId).length).toBe(1);
    await openMarket(demo.page);
    await card(demo.page, 'Altın Taç').getByRole('button', { name: 'Arkadaşına Hediye Gönder' }).click();
    await demo.page.getByPlaceholder('@kullanici_adi').fill('@ayse');
    await demo.page.getByPlaceholder('Hediye notun (isteğe bağlı)...').fill('İyi oyunlar!');
    await demo.page.getByRole('button', { name: /Harca ve Hemen Aç/ }).click();

    const notice = ayse.page.locator('[data-part="notice"]');
    await eventually(() => notice.textContent()).toContain('🎁 @demo sana "Altın Taç" hediye etti! Not: "İyi oyunlar!"');
    const gift = journey.service.control.requests({ method: 'POST', path: '/api/v1/market/checkout' })[0];
    expect(gift.body).toMatchObject({ gift_recipient_username: '@ayse', gift_note: 'İyi oyunlar!' });
  });

  it('a sold-out vault shows its whole stock as gone', async () => {
    journey.service.control.setMarketVault({ stock_remaining: 0, stock_total: 7 });
    const { page } = journey.keep(await openSignedIn(journey));
    await openMarket(page);
    const vault = page.locator(`${MARKET} [data-part="vault"]`);
    await eventually(() => vault.locator('[data-part="vault-state"]').textContent()).toBe('❌ Bu Dönemin 7/7 Stoğu Tükendi!');
    expect(await vault.textContent()).toContain('Küresel Stok: 0/7');
    await shoot(page, 'market-vault-sold-out');
  });

  it('the daily claim pays once and then shows it was taken', async () => {
    const { page } = journey.keep(await openSignedIn(journey));
    await railButton(page, 'Görevler, Aim Arenası & T-Kristal (💎)').click();
    const claim = page.locator(QUESTS).getByRole('button', { name: 'Günlük +50 💎 Topla' });
    await claim.click();
    await eventually(() => page.locator(QUESTS).getByRole('button', { name: '✓ Günlük Ödül Alındı' }).isDisabled()).toBe(true);
    expect(await page.locator('[data-part="toast"]').textContent()).toContain('Günlük seri ödülü');
    await shoot(page, 'quests-daily');
  });

  it('an aim run under a controlled clock sends exactly one score', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await page.clock.install();
    await page.reload({ waitUntil: 'domcontentloaded' });
    await page.waitForSelector('[data-screen="signed-in"]', { timeout: UI_TIMEOUT_MS });
    await railButton(page, 'Görevler, Aim Arenası & T-Kristal (💎)').click();
    await page.locator(QUESTS).getByRole('tab', { name: /Aim Arenası/ }).click();
    await page.getByRole('button', { name: '🎯 20 Saniyelik Aim Testini Başlat' }).click();
    const target = page.locator('[data-part="aim-target"]');
    for (let hit = 0; hit < 3; hit += 1) {
      await page.clock.runFor(250);
      await target.dispatchEvent('mousedown');
    }
    await shoot(page, 'quests-aim-running');
    await page.clock.runFor(20_000);
    await eventually(() => page.locator('[data-part="aim-arena"]').textContent()).toContain('Son Skorun: 3 Hedef');
    await page.clock.runFor(5_000);
    // The score travels over the real network, so on a busy machine it may land a moment after the clock ran.
    const scores = () => journey.service.control.requests({ method: 'POST', path: '/api/v1/gamification/aim-score' }).map((r) => r.body);
    await eventually(scores).toEqual([{ score: 3 }]);
    await page.clock.runFor(5_000);
    expect(scores()).toEqual([{ score: 3 }]);
    expect(app.pageErrors).toEqual([]);
  });

  it('"Kodu Kopyala" with the clipboard refused says so and shows the code', async () => {
    const { page } = journey.keep(await openSignedIn(journey));
    await page.evaluate(() => {
      Object.defineProperty(navigator.clipboard, 'writeText', { value: () => Promise.reject(new DOMException('denied', 'NotAllowedError')) });
      // The document's copy command, the second way to the clipboard, refuses as well.
      document.execCommand = () => false;
    });
    await railButton(page, 'Görevler, Aim Arenası & T-Kristal (💎)').click();
    await page.locator(QUESTS).getByRole('button', { name: 'Kodu Kopyala' }).click();
    await eventually(() => page.locator('[data-part="toast"]').textContent()).toBe('Panoya kopyalanamadı. Elle kopyala: TMZ-DEMO');
  });
});
