// Text to 200 %: the zoom keys step the interface zoom and keep it, every text grows with it, and
// at 200 % on a 1280 x 800 window no control is covered, nor cut off out of reach in the dialogs the
// rail opens, and the lobby finder's "Takım İlanı Aç" stays at the top right, where its empty list
// says it is; a message's action bar stays inside the list there and at 125 % on 960 x 640. In
// Chromium against the fake service.

import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { journeyPerFile } from './harness';
import { eventually, openSignedIn, shoot } from './shellSupport';
import { clippedControls, COVERED_CONTROLS, TEXT_SIZES, textsNotScaled } from './zoomSupport';

const journey = journeyPerFile();

async function openAt(zoom: string): Promise<Page> {
  const { page } = journey.keep(await openSignedIn(journey, { storage: { tomiza_zoom: zoom } }));
  await page.setViewportSize({ width: 1280, height: 800 });
  return page;
}

const rootSize = (page: Page) => page.evaluate(() => document.documentElement.style.fontSize);

describe('text to 200 %', () => {
  it('steps with Ctrl and Plus, Minus, 0 and the wheel, and keeps the step for the next start', async () => {
    const page = await openAt('100');
    await page.locator('[data-part="conversation-list"] [data-conversation-id]').first().click();
    for (let i = 0; i < 8; i += 1) await page.keyboard.press('Control+Equal');
    await eventually(() => rootSize(page)).toBe('32px');
    await page.keyboard.press('Control+Minus');
    await eventually(() => rootSize(page)).toBe('28px');
    expect(await page.evaluate(() => localStorage.getItem('tomiza_zoom'))).toBe('175');
    await page.keyboard.press('Control+0');
    await eventually(() => rootSize(page)).toBe('16px');
    await page.mouse.move(640, 400);
    await page.keyboard.down('Control');
    await page.mouse.wheel(0, -120);
    await page.keyboard.up('Control');
    await eventually(() => rootSize(page)).toBe('17.6px');
    expect(await page.evaluate(() => localStorage.getItem('tomiza_zoom'))).toBe('110');
  });

  it.each([
    ['a direct conversation', async (page: Page) => page.locator('[data-part="conversation-list"] [data-conversation-id]', { hasText: 'Zeynep Arslan' }).first().click()],
    [
      'a server channel',
      async (page: Page) => {
        await page.locator('[data-part="rail-server"][aria-label$=" – Valorant TR"]').click();
        await page.locator('[data-part="text-channels"] button', { hasText: 'genel' }).first().click();
      },
    ],
  ])('doubles every text of %s and covers no control at 200 % on 1280 x 800', async (name, open) => {
    const page = await openAt('100');
    await open(page);
    await eventually(() => page.locator('[data-part="message-list"] [data-message-id]').count()).toBeGreaterThan(0);
    const before = (await page.evaluate(TEXT_SIZES)) as Record<string, number>;
    await page.evaluate(() => localStorage.setItem('tomiza_zoom', '200'));
    await page.reload();
    await page.waitForSelector('[data-screen="signed-in"]');
    await open(page);
    await eventually(() => page.locator('[data-part="message-list"] [data-message-id]').count()).toBeGreaterThan(0);
    await eventually(() => rootSize(page)).toBe('32px');
    const after = (await page.evaluate(TEXT_SIZES)) as Record<string, number>;
    await shoot(page, `zoom-200-${name.replace(/ /g, '-')}`);
    const unscaled = textsNotScaled(before, after, 2);
    const covered = (await page.evaluate(COVERED_CONTROLS)) as string[];
    console.log(`${name} at 200 %: ${Object.keys(before).length} texts, ${unscaled.length} not doubled; ${covered.length} controls covered`);
    expect(unscaled).toEqual([]);
    expect(covered).toEqual([]);
  });

  it.each([
    { zoom: 200, width: 1280, height: 800 },
    { zoom: 125, width: 960, height: 640 },
  ])('keeps every button of a message’s action bar inside the list with text at $zoom per cent on $width x $height, on the own messages and on others’', async ({ zoom, width, height }) => {
    const { page } = journey.keep(await openSignedIn(journey, { storage: { tomiza_zoom: String(zoom) } }));
    await page.setViewportSize({ width, height });
    await page.locator('[data-part="conversation-list"] [data-conversation-id]', { hasText: 'Zeynep Arslan' }).first().click();
    const rows = page.locator('[data-part="message-list"] > [data-message-id]');
    await eventually(() => rows.count()).toBeGreaterThan(1);
    const outside: string[] = [];
    for (const own of ['true', 'false']) {
      const row = page.locator(`[data-part="message-list"] > [data-message-id][data-own="${own}"]`).last();
      await row.focus();
      await row.locator('[data-part="message-actions"]').waitFor();
      await shoot(page, `zoom-${zoom}-bar-${own === 'true' ? 'own' : 'other'}`);
      outside.push(
        ...(await row.evaluate((li) => {
          const area = li.closest('[data-part="message-area"]')!.getBoundingClientRect();
          return [...li.querySelectorAll<HTMLElement>('[data-part="message-actions"] button')]
            .filter((b) => {
              const r = b.getBoundingClientRect();
              return r.left < area.left - 0.5 || r.right > area.right + 0.5;
            })
            .map((b) => `${li.dataset.own === 'true' ? 'own' : 'other'}: ${b.dataset.action}`);
        })),
      );
    }
    expect(outside).toEqual([]);
  });

  it.each([
    ['the market', 'Tomiza Market — Kozmetik & Cüzdan', 'market'],
    ['the settings', 'Ayarlar, Temalar, 2FA ve Destek', 'settings'],
    ['the quests', 'Görevler, Aim Arenası & T-Kristal (💎)', 'quests'],
    ['the lobby finder', 'Oyuncu Lobisi — Takım & Ekip Bul (LFG)', 'gamer-hub'],
    ['the server discovery', 'Sunucu Keşfet & Hazır Şablonlar', 'discovery'],
  ])('cuts no control of %s off out of reach at 200 % on 1280 x 800', async (_name, opener, modal) => {
    const page = await openAt('200');
    await eventually(() => rootSize(page)).toBe('32px');
    await page.getByRole('button', { name: opener, exact: true }).click();
    const dialog = `[data-modal="${modal}"]`;
    await eventually(() => page.locator(`${dialog} [role="tab"]`).count()).toBeGreaterThan(0);
    await shoot(page, `zoom-200-${modal}`);
    expect(await page.evaluate(clippedControls(dialog))).toEqual([]);
  });

  it('keeps "Takım İlanı Aç" at the top right of the lobby finder, where its empty list says it is, at 200 % on 1280 x 800', async () => {
    const page = await openAt('200');
    await eventually(() => rootSize(page)).toBe('32px');
    await page.getByRole('button', { name: 'Oyuncu Lobisi — Takım & Ekip Bul (LFG)', exact: true }).click();
    const hub = page.locator('[data-modal="gamer-hub"]');
    const hint = hub.getByText('butonuyla ilk lobiyi sen kur!');
    await hint.waitFor();
    await shoot(page, 'zoom-200-gamer-hub-empty');
    const place = await hub.evaluate((dialog) => {
      const button = [...dialog.querySelectorAll('button')].find((b) => b.textContent?.trim() === 'Takım İlanı Aç');
      const hint = [...dialog.querySelectorAll('p')].find((p) => p.textContent?.includes('butonuyla'));
      const header = button?.closest('header');
      if (!button || !hint || !header) return 'missing';
      const [b, h, t] = [button, hint, header].map((e) => e.getBoundingClientRect());
      // Right: in the header's right half; top: in the header, above the list.
      return { right: b.left > t.left + t.width / 2, top: b.bottom <= t.bottom && b.bottom <= h.top };
    });
    expect(place).toEqual({ right: true, top: true });
  });
});
