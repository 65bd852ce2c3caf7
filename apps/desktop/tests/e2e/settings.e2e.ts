// The settings dialog in Chromium against the fake service: profile pictures and forms, the theme,
// the service address test, the microphone test, privacy saves, device keys, sessions, the data
// export, two-factor sign-in, autostart and the app PIN.

import { createHmac, createPublicKey, verify } from 'node:crypto';
import { readFile } from 'node:fs/promises';
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { DEMO_PASSWORD } from '../fake-service/index.mjs';
import { journeyPerFile, waitForRequest, type AppPage } from './harness';
import { eventually, openSignedIn, type SignedInOptions } from './shellSupport';
import { showsScreen } from './signinSupport';

const journey = journeyPerFile({ browserArgs: ['--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream'] });

/** The local default service: the journeys decide per test whether anything answers there. */
const LOCAL_DEFAULT_SERVICE = 'http://127.0.0.1:8080/**';

/** Opens the interface already signed in, with the settings dialog open. */
async function openSettings(options: SignedInOptions = {}): Promise<AppPage> {
  const app = journey.keep(await openSignedIn(journey, options));
  await openDialog(app.page);
  return app;
}

async function openDialog(page: Page) {
  await page.getByRole('button', { name: 'Ayarlar, Temalar, 2FA ve Destek' }).click();
  await eventually(() => page.locator('[data-modal="settings"]').count()).toBe(1);
}

const tab = (page: Page, name: string) => page.getByRole('tab', { name }).click();
const toast = (page: Page) => page.locator('[data-part="toast"]').textContent();
const switchNamed = (page: Page, name: string) => page.getByRole('switch', { name, exact: true });

/** Signs out from the rail's foot and signs the demo account in again through the form. */
async function signOutAndSignIn(page: Page, password: string) {
  await page.getByRole('button', { name: 'Çıkış Yap' }).click();
  await showsScreen(page, 'auth');
  await page.getByPlaceholder('kuzey_gg veya kuzey@ornek.com').fill('demo');
  await page.getByPlaceholder('Şifreni gir').fill(password);
  await page.getByRole('button', { name: 'Giriş Yap', exact: true }).last().click();
}

const requestsTo = (method: string, path: string) => journey.service.control.requests({ method, path });

/** A PNG of one pixel, for the picture uploads. */
const PIXEL_PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==',
  'base64',
);

function totpFromSecret(secret: string, nowMs = Date.now()): string {
  const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ234567';
  let bits = '';
  for (const char of secret.toUpperCase()) bits += alphabet.indexOf(char).toString(2).padStart(5, '0');
  const key = Buffer.from(bits.match(/.{8}/g)!.map((byte) => parseInt(byte, 2)));
  const counter = Buffer.alloc(8);
  counter.writeBigUInt64BE(BigInt(Math.floor(nowMs / 30_000)));
  const mac = createHmac('sha1', key).update(counter).digest();
  const offset = mac[mac.length - 1] & 0x0f;
  return String((mac.readUInt32BE(offset) & 0x7fffffff) % 1_000_000).padStart(6, '0');
}

describe('settings: profile and appearance', () => {
  it('uploads the avatar and then the banner, each changing only its own field, and shows both', async () => {
    const { page } = await openSettings();
    await page.getByLabel('Profil fotoğrafı seç').setInputFiles({ name: 'yuz.png', mimeType: 'image/png', buffer: PIXEL_PNG });
    await eventually(() => toast(page)).toBe('Profil fotoğrafınız güncellendi.');
    await page.getByLabel('Kapak görseli seç').setInputFiles({ name: 'kapak.png', mimeType: 'image/png', buffer: PIXEL_PNG });
    await eventually(() => toast(page)).toBe('Profil kapak görseliniz güncellendi.');

    const saves = requestsTo('PATCH', '/api/v1/users/me').map((r) => r.body as Record<string, string>);
    expect(saves.map((body) => Object.keys(body))).toEqual([['avatar_url'], ['banner_url']]);
    const banner = page.locator('[data-part="banner"] img');
    await eventually(() => banner.evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth)).toBe(1);
    await eventually(() => page.locator('[data-part="profile-card"] img[src^="blob:"]').count()).toBe(2);
  });

  it('leaves a blank display name out of the save and changes the password so the new one signs in', async () => {
    const { page } = await openSettings();
    const form = page.locator('[data-part="profile-form"]');
    await form.getByLabel('Ad Soyad / Görünen Ad').fill('   ');
    await form.getByLabel('Hakkımda').fill('Gece oyuncusu');
    await form.getByRole('button', { name: 'Profili Kaydet' }).click();
    await eventually(() => toast(page)).toBe('Profil bilgileriniz kaydedildi.');
    expect(requestsTo('PATCH', '/api/v1/users/me').map((r) => r.body)).toEqual([{ bio: 'Gece oyuncusu' }]);
    expect(journey.service.control.users().find((u) => u.username === 'demo')?.display_name).toBe('Demo Oyuncu');
    // Saving one's own profile is no change of rights: no "user.updated" comes back to replace the toast.
    expect(journey.service.control.frames({ user: 'demo' }).filter((f) => f.frame.type === 'user.updated')).toEqual([]);

    const passwords = page.locator('[data-part="password-form"]');
    await passwords.getByPlaceholder('Mevcut şifreniz').fill(DEMO_PASSWORD);
    await passwords.getByPlaceholder('Yeni şifre (min. 8)').fill('Yeni.Sifre.2025');
    await passwords.getByPlaceholder('Yeni şifre tekrar').fill('Yeni.Sifre.2026');
    await passwords.getByRole('button', { name: 'Şifreyi Güncelle' }).click();
    await eventually(() => toast(page)).toBe('Yeni şifreler birbiriyle eşleşmiyor.');
    await passwords.getByPlaceholder('Yeni şifre tekrar').fill('Yeni.Sifre.2025');
    await passwords.getByRole('button', { name: 'Şifreyi Güncelle' }).click();
    await eventually(() => toast(page)).toBe('Şifreniz başarıyla değiştirildi.');
    expect(await passwords.getByPlaceholder('Mevcut şifreniz').inputValue()).toBe('');

    // Signed out from the rail's foot, the account signs in again with the new password only.
    await signOutAndSignIn(page, 'Yeni.Sifre.2025');
    await showsScreen(page, 'signed-in');
  });

  it('keeps the chosen theme across a reload', async () => {
    const { page } = await openSettings();
    await tab(page, 'Görünüm & Sesler');
    await page.getByRole('radio', { name: /Gece Mavisi/ }).click();
    await eventually(() => page.evaluate(() => document.documentElement.dataset.theme)).toBe('twilight');
    await page.reload();
    await showsScreen(page, 'signed-in');
    expect(await page.evaluate(() => [document.documentElement.dataset.theme, localStorage.getItem('tomiza_theme')])).toEqual(['twilight', 'twilight']);
  });
});

describe('settings: audio and server', () => {
  it('reports an unreachable typed address as unreachable while the local service answers, and refuses "abc"', async () => {
    const app = await openSettings();
    const { page } = app;
    let localProbes = 0;
    await app.context.unroute(LOCAL_DEFAULT_SERVICE);
    await app.context.route(LOCAL_DEFAULT_SERVICE, (route) => {
      localProbes += 1;
      return route.fulfill({ status: 200, contentType: 'application/json', headers: { 'access-control-allow-origin': '*' }, body: '{"status":"ok","service":"yerel","version":"9.9.9"}' });
    });
    await tab(page, 'Ses, Performans & Sunucu');
    const field = page.getByLabel('Sunucu adresi');
    const testButton = page.getByRole('button', { name: 'Test Et & Kaydet' });

    await field.fill('abc');
    await testButton.click();
    await eventually(() => toast(page)).toBe('Geçerli bir sunucu adresi girin (http:// veya https:// ile başlamalı).');
    expect(await page.evaluate(() => localStorage.getItem('tomiza_api_base_url'))).toBe(journey.service.url);

    await field.fill('http://127.0.0.1:9/ ');
    await testButton.click();
    await eventually(() => toast(page)).toBe('Sunucu adresi kaydedildi fakat şu an ulaşılamıyor. Sunucunun açık olduğundan emin olun.');
    expect(await page.evaluate(() => localStorage.getItem('tomiza_api_base_url'))).toBe('http://127.0.0.1:9');
    expect(localProbes).toBe(0);

    await field.fill(`${journey.service.url}/`);
    await testButton.click();
    await eventually(() => toast(page)).toBe('Sunucu bağlantısı doğrulandı (tomiza-fake-service v0.3.0).');
  });

  it('shows the fake microphone level and closes the microphone and its audio graph with the dialog', async () => {
    const app = await openSettings();
    const { page } = app;
    await page.evaluate(() => {
      const tracks: MediaStreamTrack[] = [];
      const contexts: AudioContext[] = [];
      Object.assign(window, { __micTracks: tracks, __audioContexts: contexts });
      const original = navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
      navigator.mediaDevices.getUserMedia = async (constraints) => {
        const stream = await original(constraints);
        tracks.push(...stream.getTracks());
        return stream;
      };
      // Every audio graph the test makes: an open one keeps an audio output and its threads alive.
      const Original = window.AudioContext;
      window.AudioContext = class extends Original {
        constructor(options?: AudioContextOptions) {
          super(options);
          contexts.push(this);
        }
      };
    });
    await tab(page, 'Ses, Performans & Sunucu');
    await page.getByRole('button', { name: 'Mikrofonu Test Et' }).click();
    await eventually(() => page.locator('[data-part="mic-test"]').getAttribute('data-phase')).toBe('running');
    await eventually(async () => Number((await page.locator('[data-part="mic-level"]').textContent())?.replace('%', ''))).toBeGreaterThan(0);

    await page.keyboard.press('Escape');
    await eventually(() => page.locator('[data-modal="settings"]').count()).toBe(0);
    expect(await page.evaluate(() => (window as unknown as { __micTracks: MediaStreamTrack[] }).__micTracks.map((t) => t.readyState))).toEqual(['ended']);
    await eventually(() => page.evaluate(() => (window as unknown as { __audioContexts: AudioContext[] }).__audioContexts.map((c) => c.state))).toEqual(['closed']);
    // The test needs no media room: the media library is still not loaded.
    expect(await page.evaluate(() => performance.getEntriesByType('resource').filter((e) => e.name.includes('/vendor-livekit-')).length)).toBe(0);
  });
});

describe('settings: privacy, keys, sessions and KVKK', () => {
  it('ends with the service holding the last choice when the first of two privacy changes is slow', async () => {
    const { page } = await openSettings();
    journey.service.control.addFault({ path: '/api/v1/users/me/privacy', method: 'PATCH', delay_ms: 1_500, times: 1 });
    await tab(page, 'Gizlilik, Oturum & KVKK');
    const receipts = switchNamed(page, 'Okundu bilgisini göster');
    await eventually(() => receipts.isEnabled()).toBe(true);
    await receipts.click();
    await switchNamed(page, 'Arkadaş olmayan kişilerden mesaj kabul et').click();
    await eventually(() => toast(page)).toBe('Gizlilik ayarlarınız kaydedildi.');

    const saves = requestsTo('PATCH', '/api/v1/users/me/privacy').map((r) => r.body);
    expect(saves).toEqual([
      { direct_p2p_trusted_only: false, show_read_receipts: false, show_typing_indicator: true, allow_dms_from_non_friends: false },
      { direct_p2p_trusted_only: false, show_read_receipts: false, show_typing_indicator: true, allow_dms_from_non_friends: true },
    ]);
    const demo = journey.service.control.issueTokens('demo');
    const held = await (await fetch(`${journey.service.url}/api/v1/users/me/privacy`, { headers: { Authorization: `Bearer ${demo.access_token}` } })).json();
    expect(held).toMatchObject({ show_read_receipts: false, allow_dms_from_non_friends: true });
  });

  it('creates a device key whose prekey signature verifies, and keeps its fingerprint across a reload', async () => {
    const { page } = await openSettings();
    await tab(page, 'Gizlilik, Oturum & KVKK');
    await page.getByRole('button', { name: 'Güvenlik Anahtarı Oluştur' }).click();
    await eventually(() => toast(page)).toBe('Güvenlik anahtarınız oluşturuldu ve kaydedildi.');
    const published = (await waitForRequest(journey.service.control, (r) => r.method === 'PUT' && r.path === '/api/v1/users/me/e2ee-keys')).body as Record<string, string & string[]>;
    expect(Object.keys(published).sort()).toEqual(['identity_public_key_b64', 'one_time_prekeys', 'signed_prekey_public_b64', 'signed_prekey_signature_b64']);
    expect(published.one_time_prekeys).toHaveLength(8);

    const ed25519Spki = Buffer.concat([Buffer.from('302a300506032b6570032100', 'hex'), Buffer.from(published.identity_public_key_b64, 'base64')]);
    const identity = createPublicKey({ key: ed25519Spki, format: 'der', type: 'spki' });
    expect(verify(null, Buffer.from(published.signed_prekey_public_b64, 'base64'), identity, Buffer.from(published.signed_prekey_signature_b64, 'base64'))).toBe(true);

    const fingerprint = await page.locator('[data-part="key-fingerprint"]').textContent();
    expect(fingerprint).toMatch(/^Parmak İzi: [0-9A-F]{4}( [0-9A-F]{4}){5}$/);
    await page.reload();
    await showsScreen(page, 'signed-in');
    await openDialog(page);
    await tab(page, 'Gizlilik, Oturum & KVKK');
    expect(await page.locator('[data-part="key-fingerprint"]').textContent()).toBe(fingerprint);
    await eventually(() => page.getByRole('button', { name: 'Anahtarı Yenile' }).count()).toBe(1);
  });

  it('signs another session out with "Sonlandır"', async () => {
    const login = await fetch(`${journey.service.url}/api/v1/auth/login`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ identifier: 'demo', password: DEMO_PASSWORD, device_name: 'Oyun Bilgisayarı', platform: 'windows_desktop' }),
    });
    const other = (await login.json()) as { access_token: string };
    const { page } = await openSettings();
    await tab(page, 'Gizlilik, Oturum & KVKK');
    const sessions = page.locator('[data-part="sessions"]');
    const otherRow = sessions.locator('li', { hasText: 'Oyun Bilgisayarı' });
    await eventually(() => otherRow.count()).toBe(1);
    expect(await sessions.locator('li', { hasText: 'Bu Cihaz' }).getByRole('button').count()).toBe(0);

    await otherRow.getByRole('button', { name: 'Sonlandır' }).click();
    await eventually(() => otherRow.count()).toBe(0);
    const me = await fetch(`${journey.service.url}/api/v1/users/me`, { headers: { Authorization: `Bearer ${other.access_token}` } });
    expect(me.status).toBe(401);
  });

  it('downloads the personal data as parseable JSON named by the date', async () => {
    const { page } = await openSettings();
    await tab(page, 'Gizlilik, Oturum & KVKK');
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Verilerimi İndir (JSON)' }).click()]);
    expect(download.suggestedFilename()).toBe(`tomiza-verilerim-${new Date().toISOString().slice(0, 10)}.json`);
    const exported = JSON.parse(await readFile((await download.path())!, 'utf8'));
    expect(exported.user.username).toBe('demo');
    await eventually(() => toast(page)).toBe('Kişisel verileriniz JSON olarak indirildi.');
  });
});

describe('settings: two-factor and access', () => {
  it('turns authenticator two-factor on with a code from the shown secret, and the next sign-in asks for a code', async () => {
    const { page } = await openSettings();
    await tab(page, '2FA, Bağlantılar & Erişim');
    await page.getByRole('button', { name: 'QR Kodu Oluştur' }).click();
    const secret = (await page.locator('[data-part="totp-secret"]').textContent())!;
    expect(await page.locator('[data-part="totp-qr"]').getAttribute('src')).toMatch(/^data:image\/svg\+xml;utf8,%3Csvg/);
    await page.getByPlaceholder('Uygulamadaki 6 haneli kod').fill(totpFromSecret(secret));
    await page.getByRole('button', { name: 'Doğrula & Aç' }).click();
    await eventually(() => toast(page)).toBe('Authenticator QR 2FA başarıyla aktifleştirildi!');
    expect(await page.locator('[data-part="twofa-status"]').textContent()).toBe('✓ Aktif Koruma (Authenticator QR Uygulaması)');

    await signOutAndSignIn(page, DEMO_PASSWORD);
    await eventually(() => page.getByPlaceholder('6 haneli doğrulama kodunu girin').count()).toBe(1);
  });

  it('returns the autostart switch to its state when the host refuses the change', async () => {
    const { page } = await openSettings({
      host: { answers: { get_autostart_enabled: true, get_pending_update: null, set_autostart_enabled: { reject: 'Otomatik başlatma kaydı oluşturulamadı.' } } },
    });
    await tab(page, '2FA, Bağlantılar & Erişim');
    const autostart = switchNamed(page, "🚀 Bilgisayar Açıldığında Tomiza'yı Otomatik Başlat");
    await eventually(() => autostart.getAttribute('aria-checked')).toBe('true');
    await autostart.click();
    await eventually(() => toast(page)).toBe('Otomatik başlatma ayarı güncellenemedi.');
    expect(await autostart.getAttribute('aria-checked')).toBe('true');
  });

  it('stores the PIN as a digest and unlocks with it after "Şimdi Kilitle"', async () => {
    const { page } = await openSettings();
    await tab(page, '2FA, Bağlantılar & Erişim');
    await page.getByPlaceholder('4 haneli Uygulama PIN Kilidi belirle').fill('2468');
    await page.getByRole('button', { name: 'PIN Kaydet' }).click();
    await eventually(() => toast(page)).toBe('Uygulama PIN kilidi aktif edildi!');
    const stored = await page.evaluate(() => localStorage.getItem('tomiza_app_pin'));
    expect(stored).toMatch(/^pbkdf2-sha256\$\d+\$/);
    expect(stored).not.toContain('2468');

    await page.getByRole('button', { name: 'Şimdi Kilitle' }).click();
    await showsScreen(page, 'lock');
    await page.getByPlaceholder('PIN kodunuzu girin').fill('2468');
    await page.getByRole('button', { name: 'Kilidi Aç' }).click();
    await showsScreen(page, 'signed-in');
  });
});
