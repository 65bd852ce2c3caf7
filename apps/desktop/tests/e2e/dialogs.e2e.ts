// Dialogs as users meet them in Chromium: Escape closes the topmost one wherever the focus went, a
// label does not come back with the focus a closing dialog hands back, corner cards leave the close
// and send buttons free, and the palette keeps the entry the arrows select in view.

import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { journeyPerFile } from './harness';
import { eventually, openSignedIn, shoot, UI_TIMEOUT_MS } from './shellSupport';

const journey = journeyPerFile();

const MARKET = '[data-modal="market"]';
const SETTINGS_LABEL = 'Ayarlar, Temalar, 2FA ve Destek';
const railButton = (page: Page, label: string) => page.locator('[data-part="rail"]').getByRole('button', { name: label, exact: true });

/** Whether the element's own centre point is drawn by the element itself, not by something above it. */
const reachable = (page: Page, selector: string) =>
  page.locator(selector).first().evaluate((element) => {
    const box = element.getBoundingClientRect();
    const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
    return hit !== null && (hit === element || element.contains(hit));
  });

describe('dialogs', () => {
  it('Escape closes the market after a refused purchase left the focus on the page body', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    journey.service.control.addFault({ path: '/api/v1/market/checkout', method: 'POST', status: 402, times: 1 });
    await railButton(page, 'Tomiza Market — Kozmetik & Cüzdan').click();
    await page.locator(`${MARKET} [data-part="store-grid"]`).waitFor({ timeout: UI_TIMEOUT_MS });
    await page.locator(`${MARKET} article[data-item]`, { hasText: 'Siber Neon Çerçeve' }).getByRole('button', { name: '💎 1.500 ile Al' }).click();
    await page.getByRole('button', { name: '💎 1.500 T-Kristal Harca ve Hemen Aç' }).click();
    await page.locator('[data-part="toast"][data-kind="error"]').waitFor({ timeout: UI_TIMEOUT_MS });
    // Whatever the refusal left focused, the page body included, Escape belongs to the dialog.
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await page.keyboard.press('Escape');
    await page.locator(MARKET).waitFor({ state: 'detached', timeout: UI_TIMEOUT_MS });
    expect(app.pageErrors).toEqual([]);
  });

  it('Escape closes the user card after a report sent from it took its form, and the focus, away', async () => {
    const app = journey.keep(await openSignedIn(journey));
    const { page } = app;
    await page.setViewportSize({ width: 1400, height: 900 });
    await page.locator('[data-part="conversation-list"] [data-conversation-id]', { hasText: 'Klip Arşivi' }).click();
    await page.locator('[data-part="members"] button', { hasText: 'Kaan' }).first().click();
    const card = page.locator('[data-modal="user-card"]');
    await card.waitFor({ timeout: UI_TIMEOUT_MS });
    await card.getByRole('button', { name: /Kullanıcıyı Şikayet Et/ }).click();
    await card.getByRole('button', { name: 'Şikayeti Yönetime Gönder' }).click();
    await page.locator('[data-part="toast"][data-kind="success"]').waitFor({ timeout: UI_TIMEOUT_MS });
    await page.keyboard.press('Escape');
    await card.waitFor({ state: 'detached', timeout: UI_TIMEOUT_MS });
    expect(app.pageErrors).toEqual([]);
  });

  it("the rail's label does not come back with the focus a closing dialog hands back", async () => {
    const { page } = journey.keep(await openSignedIn(journey));
    const label = page.locator('[data-part="rail"] span', { hasText: new RegExp(`^${SETTINGS_LABEL}$`) });
    for (const opening of ['pointer', 'keyboard'] as const) {
      if (opening === 'pointer') {
        await railButton(page, SETTINGS_LABEL).click();
      } else {
        await railButton(page, SETTINGS_LABEL).focus();
        await page.keyboard.press('Enter');
      }
      await page.locator('[data-modal="settings"]').waitFor({ timeout: UI_TIMEOUT_MS });
      // The pointer rests on the dialog's backdrop, away from the rail.
      await page.mouse.move(640, 40);
      await page.keyboard.press('Escape');
      await page.locator('[data-modal="settings"]').waitFor({ state: 'detached', timeout: UI_TIMEOUT_MS });
      // Wait past the moment the focus is handed back, then one task of the page: a label the focus
      // brought would have been drawn in the microtasks of the focus event before it.
      await eventually(() => page.evaluate(() => document.activeElement?.getAttribute('aria-label') ?? null)).toBe(SETTINGS_LABEL);
      await page.evaluate(() => new Promise((done) => setTimeout(done, 0)));
      expect(await label.count(), opening).toBe(0);
    }
    await shoot(page, 'rail-after-dialog');
  });

  it('a notice and a toast leave the close button of an open dialog and the send button free', async () => {
    const { page } = journey.keep(await openSignedIn(journey));
    await page.setViewportSize({ width: 960, height: 640 });
    const push = () => {
      journey.service.control.push('demo', { type: 'system.announcement', title: 'Bakım', message: 'Bu gece 03:00 ile 04:00 arasında bakım var.' });
      journey.service.control.push('demo', { type: 'user.updated' });
    };
    await page.locator('[data-part="conversation-list"] [data-conversation-id]', { hasText: 'Klip Arşivi' }).click();
    await page.locator('[data-part="composer-input"]').fill('hazır mısınız?');
    await eventually(async () => journey.service.control.clients().length).toBeGreaterThan(0);
    push();
    await page.locator('[data-part="toast"]').waitFor({ timeout: UI_TIMEOUT_MS });
    await page.locator('[data-part="notice"]').waitFor({ timeout: UI_TIMEOUT_MS });
    expect(await reachable(page, '[data-part="send"]')).toBe(true);
    await shoot(page, 'corner-cards-conversation');

    for (const [label, modal] of [
      [SETTINGS_LABEL, 'settings'],
      ['Tomiza Market — Kozmetik & Cüzdan', 'market'],
    ] as const) {
      await railButton(page, label).click();
      await page.locator(`[data-modal="${modal}"]`).waitFor({ timeout: UI_TIMEOUT_MS });
      push();
      await page.locator('[data-part="notice"][data-place="aside"]').waitFor({ timeout: UI_TIMEOUT_MS });
      await page.locator('[data-part="toast"]').waitFor({ timeout: UI_TIMEOUT_MS });
      expect(await reachable(page, `[data-modal="${modal}"] button[aria-label="Kapat"]`), modal).toBe(true);
      await shoot(page, `corner-cards-${modal}`);
      await page.keyboard.press('Escape');
      await page.locator(`[data-modal="${modal}"]`).waitFor({ state: 'detached', timeout: UI_TIMEOUT_MS });
    }
    // With the dialog gone the notice is back in its corner.
    push();
    await page.locator('[data-part="notice"][data-place="corner"]').waitFor({ timeout: UI_TIMEOUT_MS });
  });

  it("the arrow keys keep the palette's selected entry inside the list's view", async () => {
    journey.service.control.seed({
      conversations: Array.from({ length: 30 }, (_, i) => ({ kind: 'group_dm' as const, title: `Takım ${i + 1}`, members: ['demo', 'kaan'] })),
    });
    const { page } = journey.keep(await openSignedIn(journey));
    await page.setViewportSize({ width: 960, height: 640 });
    await page.keyboard.press('Control+k');
    const list = page.locator('[data-part="palette-list"]');
    await list.waitFor({ timeout: UI_TIMEOUT_MS });
    await eventually(() => page.evaluate(() => document.activeElement?.getAttribute('data-part') ?? null)).toBe('palette-query');
    const count = await list.locator('[data-entry-id]').count();
    expect(count).toBeGreaterThanOrEqual(35);
    const selectedInView = () =>
      list.evaluate((element) => {
        const selected = element.querySelector('[aria-selected="true"]');
        if (!selected) return false;
        const outer = element.getBoundingClientRect();
        const inner = selected.getBoundingClientRect();
        return inner.top >= outer.top - 1 && inner.bottom <= outer.bottom + 1;
      });
    const steps: string[] = [];
    for (let i = 1; i < count; i += 1) {
      await page.keyboard.press('ArrowDown');
      if (!(await selectedInView())) steps.push(`down ${i + 1}`);
    }
    for (let i = count - 2; i >= 0; i -= 1) {
      await page.keyboard.press('ArrowUp');
      if (!(await selectedInView())) steps.push(`up ${i + 1}`);
    }
    expect(steps).toEqual([]);
    await shoot(page, 'palette-scrolled');
  });
});
