// A keyboard sweep in the real desktop executable: actions whose control goes away with them (a
// palette choice, a report sent or given up from a person's card, a report handled or a user
// suspended in the moderation console), each done with keys only, and after each one the focus is
// looked at. It must never be left on the page's body, where the next Tab would start again from the
// top of the page, behind whatever is open; in a list it stays near the row the action was in.

import { describe, expect, it } from 'vitest';
import { desktopBinary, restoreSession, switchSession, signInByTyping, type DevToolsPage } from './harness/desktop';
import { desktopJourneyPerFile } from './harness/desktopJourney';

const bin = desktopBinary();
const TIMEOUT_MS = 20_000;
const desktop = desktopJourneyPerFile();

/** The focused control's data-part, name or tag, or "body". */
const FOCUS_NAME = `(() => {
  const element = document.activeElement;
  if (!element || element === document.body) return 'body';
  return element.dataset.part || element.getAttribute('aria-label') || element.textContent.trim().slice(0, 40) || element.tagName.toLowerCase();
})()`;

/** Puts the keyboard's focus on the first control matching the selector (and text), as Tab would. */
async function focusOn(page: DevToolsPage, selector: string, text?: string): Promise<void> {
  await page.waitFor(`[...document.querySelectorAll(${JSON.stringify(selector)})].some((e) => ${JSON.stringify(text ?? '')} === '' || e.textContent.includes(${JSON.stringify(text ?? '')}))`, TIMEOUT_MS);
  await page.evaluate(`[...document.querySelectorAll(${JSON.stringify(selector)})].find((e) => ${JSON.stringify(text ?? '')} === '' || e.textContent.includes(${JSON.stringify(text ?? '')})).focus()`);
}

describe.skipIf(!bin)('focus after every action in the desktop app', () => {
  it('never falls to the page body', async () => {
    const app = await desktop.start();
    const page = app.devtools;
    await restoreSession(page, desktop.service.url, desktop.service.control.issueTokens('demo'), TIMEOUT_MS);
    const report: [string, string][] = [];
    const after = async (action: string, settled: string) => {
      await page.waitFor(settled, TIMEOUT_MS);
      // The dialogs and the page hand the focus on a moment after they change.
      await page.waitFor(`document.activeElement !== document.body || (window.__sweepWaits = (window.__sweepWaits || 0) + 1) > 20`, TIMEOUT_MS);
      report.push([action, await page.evaluate<string>(FOCUS_NAME)]);
    };

    // The palette: a server chosen with Enter.
    await focusOn(page, '[data-part="sidebar-search"] + button, button', 'Ctrl+K');
    await page.press('Enter');
    await page.waitFor(`document.activeElement?.dataset.part === 'palette-query'`, TIMEOUT_MS);
    await page.type('Valorant');
    await page.waitFor(`document.querySelector('[data-part="palette-list"] [role="option"]')`, TIMEOUT_MS);
    await page.press('Enter');
    await after('a server chosen in the palette', `!document.querySelector('[data-modal="command-palette"]') && document.querySelector('[data-part="server-name"]')?.textContent === 'Valorant TR'`);
    // Where the user goes on: the composer of the channel the server opened.
    await page.waitFor(`document.activeElement?.dataset.part === 'composer-input'`, TIMEOUT_MS);

    // A person's card: a report sent, then one given up.
    await focusOn(page, '[data-part="rail"] button', '');
    await page.evaluate(`document.querySelector('[data-part="rail"] button').click()`);
    for (const [button, action] of [
      ['Şikayeti Yönetime Gönder', 'a report sent from a person\'s card'],
      ['Vazgeç', 'a report given up in a person\'s card'],
    ] as const) {
      await focusOn(page, '[data-part="conversation-list"] [data-conversation-id]', 'Klip Arşivi');
      await page.press('Enter');
      await focusOn(page, '[data-part="members"] button', 'Kaan');
      await page.press('Enter');
      await focusOn(page, '[data-modal="user-card"] button', 'Kullanıcıyı Şikayet Et');
      await page.press('Enter');
      await focusOn(page, '[data-modal="user-card"] button', button);
      await page.press('Enter');
      await after(action, button === 'Vazgeç' ? `!document.querySelector('[data-modal="user-card"] textarea')` : `document.querySelector('[data-part="toast"][data-kind="success"]')`);
      await page.press('Escape');
      await after(`the card closed after ${action}`, `!document.querySelector('[data-modal="user-card"]')`);
    }

    // A moderator handles the report just sent: its row goes with the button.
    await switchSession(page, desktop.service.control.issueTokens('mert'), TIMEOUT_MS);
    await page.waitFor(`document.querySelector('[data-part="own-name"]')?.textContent === 'Mert Demir'`, TIMEOUT_MS);
    await focusOn(page, '[data-part="rail"] button[aria-label="Uygulama İçi Yönetim & Moderasyon Merkezi"]');
    await page.press('Enter');
    await focusOn(page, '[data-modal="moderation"] [data-tab="reports"]');
    await page.press('Enter');
    await focusOn(page, '[data-modal="moderation"] button', 'Uyar & Kapat');
    const open = await page.evaluate<number>(`[...document.querySelectorAll('[data-modal="moderation"] button')].filter((b) => b.textContent.includes('Uyar & Kapat')).length`);
    await page.press('Enter');
    await after(
      '"Uyar & Kapat" in the moderation console',
      `[...document.querySelectorAll('[data-modal="moderation"] button')].filter((b) => b.textContent.includes('Uyar & Kapat')).length === ${open - 1}`,
    );

    // An administrator suspends a user: the row's button is replaced by "Aktif Et", and the focus
    // stays in that user's row.
    await switchSession(page, desktop.service.control.issueTokens('ayse'), TIMEOUT_MS);
    await page.waitFor(`document.querySelector('[data-part="own-name"]')?.textContent === 'Ayşe Kaya'`, TIMEOUT_MS);
    await focusOn(page, '[data-part="rail"] button[aria-label="Uygulama İçi Yönetim & Moderasyon Merkezi"]');
    await page.press('Enter');
    await focusOn(page, '[data-modal="moderation"] [data-user="can"] button', 'Askıya Al');
    await page.press('Enter');
    await after('"Askıya Al" in the moderation console', `document.querySelector('[data-modal="moderation"] [data-user="can"] button[aria-label^="Aktif Et"]')`);
    const inRow = await page.evaluate<string | null>(`document.activeElement?.closest('[data-user]')?.dataset.user ?? null`);

    console.log(`focus after each action: ${report.map(([action, focus]) => `${action} -> ${focus}`).join('; ')}`);
    expect(report.filter(([, focus]) => focus === 'body')).toEqual([]);
    expect(inRow).toBe('can');
  });

  it('signing in to an account without conversations lands on the friends button the empty list points to', async () => {
    desktop.service.control.seed({ users: [{ username: 'yeni_oyuncu', password: 'Yeni.Oyuncu.2025', display_name: 'Yeni Oyuncu' }] });
    const app = await desktop.start();
    const page = app.devtools;
    await signInByTyping(page, desktop.service.url, 'yeni_oyuncu', 'Yeni.Oyuncu.2025', TIMEOUT_MS);
    await page.waitFor(`document.activeElement?.dataset.part === 'friends-button'`, TIMEOUT_MS);
  });
});
