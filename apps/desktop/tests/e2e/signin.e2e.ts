// The sign-in road in Chromium against the fake service: registration with verification, the
// second factor, the ban appeal, the unverified e-mail, saved accounts and the PIN lock.

import { pbkdf2Sync, randomBytes } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { journeyPerFile, waitForRequest, type AppPage, type Journey } from './harness';
import { openSignInPage, showsScreen } from './signinSupport';

const PASSWORD = 'Gizli.Sifre1';

const journey = journeyPerFile();

/** Opens the interface in a plain browser, pointed at the fake service. */
async function open(storage: Record<string, string> = {}): Promise<AppPage> {
  return journey.keep(await openSignInPage(journey, { storage }));
}

async function signIn(page: Page, identifier: string, password = PASSWORD) {
  await page.getByPlaceholder('kuzey_gg veya kuzey@ornek.com').fill(identifier);
  await page.getByPlaceholder('Şifreni gir').fill(password);
  await page.getByRole('button', { name: 'Giriş Yap', exact: true }).last().click();
}

function seedUsers(...users: Parameters<Journey['service']['control']['seed']>[0]['users'] & object) {
  journey.service.control.seed({ users: users.map((user) => ({ password: PASSWORD, ...user })) });
}

describe('sign-in road', () => {
  it('registers, verifies the e-mail and arrives signed in, with the bodies the service expects', async () => {
    const { page } = await open();
    await showsScreen(page, 'auth');
    await page.getByRole('tab', { name: 'Ücretsiz Kayıt Ol' }).click();
    await page.getByPlaceholder('Örn: Deniz Yılmaz').fill('  Ece Demir ');
    await page.getByPlaceholder('deniz_tr').fill('ece_d');
    await page.getByPlaceholder('deniz@ornek.com').fill('ece@tomiza.test');
    await page.getByPlaceholder('En az 8 karakter, harf ve rakam').fill(PASSWORD);
    await page.getByPlaceholder('+905XXXXXXXXX (zorunlu değil)').fill('   ');
    await expect.poll(() => page.locator('[data-part="availability"]').textContent()).toContain('Uygun');
    await expect.poll(() => page.locator('[data-part="strength"]').getAttribute('data-score')).toBe('4');

    // Without the age confirmation nothing is sent.
    journey.service.control.clearRequests();
    await page.getByText("KVKK Aydınlatma Metni'ni okudum").click();
    await page.getByText("Tomiza Kullanım Şartları'nı kabul").click();
    await page.getByRole('button', { name: 'Devam Et ve E-postayı Doğrula' }).click();
    await expect.poll(() => page.getByRole('alert').textContent()).toBe(
      'Kayıt için yaş sınırı ve çocuk güvenliği kurallarını onaylamalısınız.',
    );
    expect(journey.service.control.requests({ path: '/api/v1/auth/register' })).toEqual([]);

    await page.getByText('15 yaşından büyük olduğumu').click();
    await page.getByRole('button', { name: 'Devam Et ve E-postayı Doğrula' }).click();
    const registration = await waitForRequest(journey.service.control, (r) => r.path === '/api/v1/auth/register');
    expect(registration.body).toEqual({
      full_name: 'Ece Demir',
      username: 'ece_d',
      email: 'ece@tomiza.test',
      password: PASSWORD,
      kvkk_privacy_notice_accepted: true,
      terms_accepted: true,
      kvkk_explicit_consent_accepted: false,
      display_name: 'Ece Demir',
      device_name: 'Tomiza Windows Desktop',
      platform: 'windows_desktop',
    });

    await expect.poll(() => page.locator('[data-part="verify-notice"]').textContent()).toContain('ece@tomiza.test');
    await expect.poll(() => page.getByRole('button', { name: /Tekrar gönder \(\d+s\)/ }).isDisabled()).toBe(true);
    const [mail] = journey.service.control.outbox({ to: 'ece@tomiza.test', kind: 'verify-email' });
    const codeField = page.getByPlaceholder('000000');
    await codeField.fill(`${mail.code.slice(0, 3)}-${mail.code.slice(3, 5)}`);
    await expect.poll(() => page.getByRole('button', { name: 'Doğrula ve Giriş Yap' }).isDisabled()).toBe(true);
    await codeField.fill(`Kod: ${mail.code.slice(0, 3)} ${mail.code.slice(3)}x`);
    expect(await codeField.inputValue()).toBe(mail.code);
    await page.getByRole('button', { name: 'Doğrula ve Giriş Yap' }).click();

    await showsScreen(page, 'signed-in');
    const verification = await waitForRequest(journey.service.control, (r) => r.path === '/api/v1/auth/verify-email');
    expect(verification.body).toEqual({ email: 'ece@tomiza.test', code: mail.code, device_name: 'Tomiza Windows Desktop', platform: 'windows_desktop' });
    expect(await page.locator('[data-part="toast"]').textContent()).toBe('E-postan doğrulandı! Hoş geldin Ece Demir.');
    // A verification sign-in stores the session but remembers no account.
    const stored = await page.evaluate(() => ({
      access: localStorage.getItem('tomiza_access_token'),
      saved: localStorage.getItem('tomiza_saved_accounts'),
    }));
    expect(stored.access).toBeTruthy();
    expect(stored.saved).toBeNull();
  });

  it('asks for the second factor and signs in with the code', async () => {
    seedUsers({ username: 'iki_adim', display_name: 'İki Adım', twofa: 'totp' });
    const { page } = await open();
    await signIn(page, 'iki_adim');
    await expect.poll(() => page.getByRole('alert').textContent()).toBe('Doğrulama uygulamandaki 6 haneli kodu gir.');
    const { code } = journey.service.control.totp('iki_adim');
    await page.getByPlaceholder('6 haneli doğrulama kodunu girin').fill(code);
    journey.service.control.clearRequests();
    await page.getByRole('button', { name: 'Giriş Yap', exact: true }).last().click();
    await showsScreen(page, 'signed-in');
    const [login] = journey.service.control.requests({ path: '/api/v1/auth/login' });
    expect(login.body).toMatchObject({ identifier: 'iki_adim', password: PASSWORD, totp_code: code });
    expect(await page.locator('[data-part="toast"]').textContent()).toBe('Hoş geldin, İki Adım!');
  });

  it('shows the ban notice, takes an appeal and confirms it; a new ban answer brings the appeal back', async () => {
    seedUsers({ username: 'yasakli', account_status: 'banned', ban_reason: 'Hile yazılımı kullanımı.' });
    const { page } = await open();
    await signIn(page, '  yasakli ');
    await expect.poll(() => page.getByRole('alert').locator('p').first().textContent()).toBe('Hile yazılımı kullanımı.');
    const sentIdentifier = journey.service.control.requests({ path: '/api/v1/auth/login' }).at(-1)?.body as { identifier: string };
    expect(sentIdentifier.identifier).toBe('  yasakli ');

    await page.getByPlaceholder(/Banlanma nedeninize/).fill('  Hesabım çalınmıştı, hileyi ben kullanmadım.  ');
    await page.getByRole('button', { name: 'Ban Açma Talebini İlet' }).click();
    await expect.poll(() => page.getByText('✓ Ban açma talebiniz yönetici paneline iletildi!').count()).toBe(1);
    const appeal = await waitForRequest(journey.service.control, (r) => r.path === '/api/v1/auth/ban-appeal');
    expect(appeal.body).toEqual({ identifier: 'yasakli', password: PASSWORD, appeal_message: 'Hesabım çalınmıştı, hileyi ben kullanmadım.' });
    expect(await page.locator('[data-part="toast"]').textContent()).toContain('Ban açma talebin');

    await page.getByRole('button', { name: 'Giriş Yap', exact: true }).last().click();
    await expect.poll(() => page.getByRole('button', { name: 'Ban Açma Talebini İlet' }).count()).toBe(1);
  });

  it.each([
    ['an e-mail address fills the verification e-mail', ' dogrulanmamis@tomiza.test ', 'dogrulanmamis@tomiza.test'],
    ['a user name leaves it empty', 'dogrulanmamis', ''],
  ])('an unverified account goes to verification: %s', async (_name, identifier, expectedEmail) => {
    seedUsers({ username: 'dogrulanmamis', email: 'dogrulanmamis@tomiza.test', email_verified: false });
    const { page } = await open();
    await signIn(page, identifier);
    await expect
      .poll(() => page.locator('[data-part="verify-notice"]').textContent())
      .toBe('Hesabın henüz doğrulanmamış. E-postana gelen 6 haneli doğrulama kodunu aşağıya gir.');
    expect(await page.getByPlaceholder('deniz@ornek.com').inputValue()).toBe(expectedEmail);
    expect(await page.getByRole('alert').count()).toBe(0);
    expect(await page.getByRole('tab').count()).toBe(0);
  });

  it('keeps the five newest saved accounts and moves a returning one to the front', async () => {
    const names = ['hesap1', 'hesap2', 'hesap3', 'hesap4', 'hesap5', 'hesap6'];
    seedUsers(...names.map((username) => ({ username })));
    const { page } = await open();
    const signInAndLeave = async (name: string) => {
      await signIn(page, name);
      await showsScreen(page, 'signed-in');
      await page.evaluate(() => {
        localStorage.removeItem('tomiza_access_token');
        localStorage.removeItem('tomiza_refresh_token');
      });
      await page.reload({ waitUntil: 'domcontentloaded' });
      await showsScreen(page, 'auth');
    };
    for (const name of names) await signInAndLeave(name);
    const saved = () =>
      page.evaluate(() => (JSON.parse(localStorage.getItem('tomiza_saved_accounts') ?? '[]') as { username: string }[]).map((a) => a.username));
    expect(await saved()).toEqual(['hesap6', 'hesap5', 'hesap4', 'hesap3', 'hesap2']);
    await signInAndLeave('hesap3');
    expect(await saved()).toEqual(['hesap3', 'hesap6', 'hesap5', 'hesap4', 'hesap2']);
  });

  it('locks a restored session behind the stored PIN and opens only for the exact PIN', async () => {
    seedUsers({ username: 'kilitli' });
    const tokens = journey.service.control.issueTokens('kilitli');
    const salt = randomBytes(16);
    const iterations = 1_000;
    const hash = pbkdf2Sync('2468', salt, iterations, 32, 'sha256');
    const { page } = await open({
      tomiza_access_token: tokens.access_token,
      tomiza_refresh_token: tokens.refresh_token,
      tomiza_app_pin: `pbkdf2-sha256$${iterations}$${salt.toString('base64')}$${hash.toString('base64')}`,
    });
    await showsScreen(page, 'lock');
    const field = page.getByPlaceholder('PIN kodunuzu girin');
    await expect.poll(() => field.evaluate((el) => el === document.activeElement)).toBe(true);
    await field.fill(' 2468');
    await field.press('Enter');
    await expect.poll(() => page.locator('[data-part="toast"]').textContent()).toBe('PIN kodu hatalı.');
    expect(await field.inputValue()).toBe(' 2468');
    await field.fill('2468');
    await page.getByRole('button', { name: 'Kilidi Aç' }).click();
    await showsScreen(page, 'signed-in');
  });
});
