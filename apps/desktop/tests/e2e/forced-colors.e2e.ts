// Forced colours (a high-contrast system theme) in Chromium against the fake service: a focused
// sign-in field keeps a focus indicator (an outline, not only a shadow), a chosen tab or pressed
// filter is drawn apart from the others by what forced colours keep, and an on/off switch keeps its
// edge and a knob that tells on from off, a filled button such as "QR Kodu Oluştur" keeps an edge,
// the image studio's swatches keep their colours and a hidden spoiler keeps its words hidden.

import { describe, expect, it } from 'vitest';
import { journeyPerFile } from './harness';
import { CHOSEN_APART, FOCUS_INDICATOR, SWITCH_SHOWN, WITHOUT_EDGE } from './forcedColorsSupport';
import { rampPng } from './conversationSupport';
import { openSignedIn, shoot, UI_TIMEOUT_MS } from './shellSupport';

const journey = journeyPerFile();

describe('forced colours', () => {
  it('keep a focus indicator on the sign-in fields', async () => {
    const { page } = journey.keep(await journey.open({ waitUntil: 'domcontentloaded' }));
    await page.emulateMedia({ forcedColors: 'active' });
    await page.waitForSelector('[data-screen="auth"] form input', { timeout: UI_TIMEOUT_MS });
    const found: Record<string, unknown> = {};
    for (const placeholder of ['kuzey_gg veya kuzey@ornek.com', 'Şifreni gir']) {
      await page.getByPlaceholder(placeholder).focus();
      found[placeholder] = ((await page.evaluate(FOCUS_INDICATOR)) as { outline: string }).outline;
    }
    await shoot(page, 'forced-colors-signin');
    console.log(`forced colours, sign-in focus indicators: ${JSON.stringify(found)}`);
    expect(Object.values(found).every((outline) => outline !== 'none')).toBe(true);
  });

  it('draw a chosen tab and a pressed filter apart from the others', async () => {
    const { page } = journey.keep(await openSignedIn(journey));
    await page.emulateMedia({ forcedColors: 'active' });
    const filters = (await page.evaluate(CHOSEN_APART('[data-filter][aria-pressed="true"]', '[data-filter][aria-pressed="false"]'))) as { apart: boolean };
    await page.getByRole('button', { name: 'Ayarlar, Temalar, 2FA ve Destek' }).click();
    await page.waitForSelector('[role="tab"][aria-selected="true"]', { timeout: UI_TIMEOUT_MS });
    const tabs = (await page.evaluate(CHOSEN_APART('[role="tab"][aria-selected="true"]', '[role="tab"][aria-selected="false"]'))) as { apart: boolean };
    await shoot(page, 'forced-colors-settings');
    console.log(`forced colours, chosen apart: filters ${JSON.stringify(filters)}, tabs ${JSON.stringify(tabs)}`);
    expect([filters.apart, tabs.apart]).toEqual([true, true]);
  });

  it('keep the colours of the image studio’s swatches, each read by its colour’s name', async () => {
    const { page } = journey.keep(await openSignedIn(journey));
    await page.locator('[data-part="conversation-list"] li', { hasText: 'Zeynep Arslan' }).first().click();
    await page.locator('[data-part="file-chooser"]').setInputFiles({ name: 'ekran.png', mimeType: 'image/png', buffer: rampPng(160, 100) });
    await page.waitForSelector('[data-part="image-studio"] [data-part="studio-canvas"]', { timeout: UI_TIMEOUT_MS });
    await page.emulateMedia({ forcedColors: 'active' });
    // The swatches are the studio's buttons that draw a colour of their own.
    const swatches = page.locator('[data-modal="image-studio"] button[aria-pressed][style]');
    const seen = await swatches.evaluateAll((buttons) => buttons.map((b) => [b.getAttribute('aria-label'), getComputedStyle(b).backgroundColor]));
    await shoot(page, 'forced-colors-studio');
    console.log(`forced colours, studio swatches: ${JSON.stringify(seen)}`);
    expect(seen.map(([name]) => name)).toEqual(['Kırmızı', 'Yeşil', 'Sarı', 'Mavi', 'Beyaz']);
    expect(new Set(seen.map(([, colour]) => colour)).size).toBe(5);
  });

  it('keep a hidden spoiler’s words hidden, and show them once it is opened', async () => {
    const [conversationId] = journey.service.control.seed({ conversations: [{ kind: 'dm', members: ['demo', 'ayse'] }] }).conversations;
    journey.service.control.seed({ messages: [{ conversation_id: conversationId, sender: 'ayse', content: 'Kadro: ||Mert ve Can||' }] });
    const { page } = journey.keep(await openSignedIn(journey));
    await page.locator(`[data-part="conversation-list"] [data-conversation-id="${conversationId}"]`).click();
    const spoiler = page.locator('[data-part="spoiler"]');
    await spoiler.waitFor();
    await page.emulateMedia({ forcedColors: 'active' });
    // The colour the words are drawn in, and the box's own colour behind them.
    const look = () => spoiler.evaluate((e) => {
      document.getAnimations().filter((animation) => animation instanceof CSSTransition).forEach((animation) => animation.finish());
      const words = [...e.querySelectorAll('*'), e].find((n) => n.textContent === 'Mert ve Can' && n.childElementCount === 0) ?? e;
      return { words: getComputedStyle(words).color, box: getComputedStyle(e).backgroundColor };
    });
    const hidden = await look();
    await shoot(page, 'forced-colors-spoiler');
    await spoiler.click();
    const shown = await look();
    console.log(`forced colours, spoiler: hidden ${JSON.stringify(hidden)}, shown ${JSON.stringify(shown)}`);
    expect(hidden.words === 'rgba(0, 0, 0, 0)' || hidden.words === hidden.box).toBe(true);
    expect(shown.words).not.toBe('rgba(0, 0, 0, 0)');
    expect(shown.words).not.toBe(shown.box);
  });

  it('draw an on/off switch by its edge, and tell on from off by its knob', async () => {
    const { page } = journey.keep(await openSignedIn(journey));
    await page.emulateMedia({ forcedColors: 'active' });
    await page.getByRole('button', { name: 'Ayarlar, Temalar, 2FA ve Destek' }).click();
    await page.getByRole('tab', { name: '2FA, Bağlantılar & Erişim' }).click();
    await page.waitForSelector('[role="switch"][aria-checked="true"]', { timeout: UI_TIMEOUT_MS });
    const on = await page.evaluate(SWITCH_SHOWN('[role="switch"][aria-checked="true"]'));
    const off = await page.evaluate(SWITCH_SHOWN('[role="switch"][aria-checked="false"]'));
    const apart = (await page.evaluate(CHOSEN_APART('[role="switch"][aria-checked="true"]', '[role="switch"][aria-checked="false"]'))) as { apart: boolean };
    await page.locator('[role="switch"]').first().scrollIntoViewIfNeeded();
    await shoot(page, 'forced-colors-switches');
    console.log(`forced colours, switches: on ${JSON.stringify(on)}, off ${JSON.stringify(off)}, apart ${JSON.stringify(apart)}`);
    expect({ on, off, apart: apart.apart }).toEqual({ on: { edge: true, knob: true }, off: { edge: true, knob: true }, apart: true });
  });

  it('draw a filled button by its edge', async () => {
    const { page } = journey.keep(await openSignedIn(journey));
    await page.emulateMedia({ forcedColors: 'active' });
    await page.getByRole('button', { name: 'Ayarlar, Temalar, 2FA ve Destek' }).click();
    await page.getByRole('tab', { name: '2FA, Bağlantılar & Erişim' }).click();
    const create = page.getByRole('button', { name: 'QR Kodu Oluştur' });
    await create.waitFor({ timeout: UI_TIMEOUT_MS });
    await create.scrollIntoViewIfNeeded();
    await shoot(page, 'forced-colors-filled-buttons');
    const bare = (await page.evaluate(WITHOUT_EDGE('[data-modal="settings"] button'))) as string[];
    console.log(`forced colours, settings buttons without an edge: ${JSON.stringify(bare)}`);
    expect(bare).not.toContain('QR Kodu Oluştur');
    expect(await page.evaluate(WITHOUT_EDGE('.t-btn-primary, .t-btn-filled'))).toEqual([]);
  });
});
