// Switching between saved accounts in Chromium against the fake service: a signed-out account keeps
// its chip, switching to it asks for its password once, and from then on both accounts switch back
// and forth with the gateway following, without another sign-in; what one account typed and did not
// send never shows in the other's composer.

import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { DEMO_PASSWORD } from '../fake-service/index.mjs';
import { journeyPerFile } from './harness';
import { eventually } from './shellSupport';
import { openSignInPage, showsScreen } from './signinSupport';
import { openSignedIn } from './shellSupport';

const journey = journeyPerFile();

const NAME_FIELD = 'kuzey_gg veya kuzey@ornek.com';

async function signIn(page: Page, username: string) {
  await page.getByPlaceholder(NAME_FIELD).fill(username);
  await page.getByPlaceholder('Şifreni gir').fill(DEMO_PASSWORD);
  await page.getByRole('button', { name: 'Giriş Yap', exact: true }).last().click();
  await showsScreen(page, 'signed-in');
}

async function openAccountsTab(page: Page) {
  await page.getByRole('button', { name: 'Ayarlar, Temalar, 2FA ve Destek' }).click();
  await eventually(() => page.locator('[data-modal="settings"]').count()).toBe(1);
  await page.getByRole('tab', { name: '2FA, Bağlantılar & Erişim' }).click();
}

/** Presses "Geç" on the chip of the named account. */
async function switchTo(page: Page, username: string) {
  await openAccountsTab(page);
  await page.locator('[data-part="saved-accounts"] li').filter({ hasText: `@${username}` }).getByRole('button', { name: 'Geç' }).click();
}

interface SavedEntry {
  username: string;
  accessToken: string;
  refreshToken: string;
}
const savedAccounts = (page: Page) => page.evaluate(() => JSON.parse(localStorage.getItem('tomiza_saved_accounts') ?? '[]') as SavedEntry[]);

/** The user names of the gateway connections the service holds now. */
function gatewayUsers(): string[] {
  const names = new Map(journey.service.control.users().map((u: { id: string; username: string }) => [u.id, u.username]));
  return journey.service.control.clients().map((c: { user_id: string }) => names.get(c.user_id) ?? c.user_id);
}

const signedIn = (page: Page) => page.evaluate(() => localStorage.getItem('tomiza_access_token') !== null && document.querySelector('[data-screen="signed-in"]') !== null);

describe('quick account switch', () => {
  it('signs out, asks once for the password of a signed-out account, then switches both ways without a sign-in', async () => {
    const { page } = journey.keep(await openSignInPage(journey));
    await showsScreen(page, 'auth');
    await signIn(page, 'demo');
    await eventually(gatewayUsers).toEqual(['demo']);

    // Signing out revokes the session and empties its saved tokens; the chip stays.
    await openAccountsTab(page);
    await page.getByRole('button', { name: 'Çıkış Yap' }).click();
    await showsScreen(page, 'auth');
    expect(await savedAccounts(page)).toEqual([expect.objectContaining({ username: 'demo', accessToken: '', refreshToken: '' })]);
    expect(journey.service.control.requests({ method: 'POST', path: '/api/v1/auth/logout' })).toHaveLength(1);

    await signIn(page, 'mert');
    await eventually(gatewayUsers).toEqual(['mert']);

    // demo has no session: its chip leads to the sign-in screen with its name, and mert's session
    // is kept, not revoked.
    const logoutsBefore = journey.service.control.requests({ method: 'POST', path: '/api/v1/auth/logout' }).length;
    await switchTo(page, 'demo');
    await showsScreen(page, 'auth');
    expect(await page.getByPlaceholder(NAME_FIELD).inputValue()).toBe('demo');
    expect(journey.service.control.requests({ method: 'POST', path: '/api/v1/auth/logout' })).toHaveLength(logoutsBefore);
    const mertEntry = (await savedAccounts(page)).find((a) => a.username === 'mert');
    expect(mertEntry?.accessToken).not.toBe('');

    await page.getByPlaceholder('Şifreni gir').fill(DEMO_PASSWORD);
    await page.getByRole('button', { name: 'Giriş Yap', exact: true }).last().click();
    await showsScreen(page, 'signed-in');
    await eventually(gatewayUsers).toEqual(['demo']);
    const logins = journey.service.control.requests({ method: 'POST', path: '/api/v1/auth/login' }).length;

    for (const to of ['mert', 'demo', 'mert', 'demo']) {
      await switchTo(page, to);
      await eventually(() => page.locator('[data-part="toast"]').textContent()).toBe(`@${to} hesabına geçildi!`);
      expect(await signedIn(page)).toBe(true);
      await eventually(gatewayUsers).toEqual([to]);
      expect(await page.locator('[data-screen="auth"]').count()).toBe(0);
      const entries = await savedAccounts(page);
      expect(entries.map((a) => a.username).sort()).toEqual(['demo', 'mert']);
      expect(entries.every((a) => a.accessToken !== '' && a.refreshToken !== '')).toBe(true);
    }
    expect(journey.service.control.requests({ method: 'POST', path: '/api/v1/auth/login' })).toHaveLength(logins);
  });

  it("keeps each account's unsent text for its return, and never shows it in the other account's composer", async () => {
    // Both accounts are members of the same group; mert's session waits in a saved entry.
    const [shared] = journey.service.control.seed({ conversations: [{ kind: 'group_dm', title: 'İkimizin Odası', members: ['demo', 'mert'] }] }).conversations;
    const mert = journey.service.control.issueTokens('mert');
    const demoId = journey.service.control.users().find((u: { username: string }) => u.username === 'demo')?.id;
    const saved = [
      { userId: demoId, username: 'demo', displayName: 'Demo Oyuncu', accessToken: '', refreshToken: '' },
      { userId: mert.user.id, username: 'mert', displayName: 'Mert Demir', accessToken: mert.access_token, refreshToken: mert.refresh_token },
    ];
    const { page } = journey.keep(await openSignedIn(journey, { storage: { tomiza_saved_accounts: JSON.stringify(saved) } }));
    const composer = page.locator('[data-part="composer-input"]');
    const open = async () => {
      await page.locator(`[data-part="conversation-list"] [data-conversation-id="${shared}"]`).click();
      await eventually(() => page.locator(`[data-part="conversation"][data-conversation-id="${shared}"]`).count()).toBe(1);
    };
    await open();
    await composer.fill('demo hesabının yarım mesajı');

    await switchTo(page, 'mert');
    await eventually(() => page.locator('[data-part="toast"]').textContent()).toBe('@mert hesabına geçildi!');
    await open();
    expect(await composer.inputValue()).toBe('');
    await composer.fill('mert hesabının yarım mesajı');

    await switchTo(page, 'demo');
    await eventually(() => page.locator('[data-part="toast"]').textContent()).toBe('@demo hesabına geçildi!');
    // Back where the account was: the same conversation open, with its draft.
    await eventually(() => page.locator(`[data-part="conversation"][data-conversation-id="${shared}"]`).count()).toBe(1);
    await eventually(() => composer.inputValue()).toBe('demo hesabının yarım mesajı');
    await switchTo(page, 'mert');
    // Until the switch is done the list is still demo's: the click waits for mert's.
    await eventually(() => page.locator('[data-part="toast"]').textContent()).toBe('@mert hesabına geçildi!');
    await open();
    await eventually(() => composer.inputValue()).toBe('mert hesabının yarım mesajı');
  });

  it('leads to the sign-in screen when the service refuses a saved session, and keeps the current one', async () => {
    const { page } = journey.keep(await openSignInPage(journey));
    await showsScreen(page, 'auth');
    await signIn(page, 'demo');
    await page.evaluate(() => {
      localStorage.removeItem('tomiza_access_token');
      localStorage.removeItem('tomiza_refresh_token');
    });
    await page.reload({ waitUntil: 'domcontentloaded' });
    await showsScreen(page, 'auth');
    await signIn(page, 'mert');
    // demo's session ends on the service's side while its tokens sit in the saved entry.
    const demoId = journey.service.control.users().find((u: { username: string }) => u.username === 'demo')?.id;
    const admin = journey.service.control.issueTokens('ayse');
    const revoked = await fetch(`${journey.service.url}/api/v1/admin-panel/users/${demoId}/revoke-sessions`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${admin.access_token}` },
    });
    expect(revoked.ok).toBe(true);
    await switchTo(page, 'demo');
    await showsScreen(page, 'auth');
    expect(await page.getByPlaceholder(NAME_FIELD).inputValue()).toBe('demo');
    const entries = await savedAccounts(page);
    expect(entries.find((a) => a.username === 'demo')?.accessToken).toBe('');
    expect(entries.find((a) => a.username === 'mert')?.accessToken).not.toBe('');
  });
});
