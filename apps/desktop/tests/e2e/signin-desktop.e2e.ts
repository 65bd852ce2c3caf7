// The sign-in road in the real desktop executable: the boot asks the real host for its version,
// has a newer release staged and waits on the splash, then the user signs in with a second factor
// through real input events.

import { describe, expect, it } from 'vitest';
import { waitForRequest } from './harness';
import { desktopBinary, pointAtService, screenShown, typeSignIn } from './harness/desktop';
import { desktopJourneyPerFile } from './harness/desktopJourney';

const bin = desktopBinary();
const PASSWORD = 'Gizli.Sifre1';
const SCREEN_TIMEOUT_MS = 20_000;

const desktop = desktopJourneyPerFile();

const splashText = `document.querySelector('[data-part="splash-text"]')?.textContent ?? null`;

describe.skipIf(!bin)('sign-in in the desktop app', () => {
  it('stages a newer release on the first boot, waits on the splash, then signs in with a second factor', async () => {
    desktop.service.control.seed({ users: [{ username: 'masaustu', password: PASSWORD, display_name: 'Masaüstü Kullanıcı', twofa: 'totp' }] });
    desktop.service.control.setManifests({
      // Installers are fetched over HTTPS only; the fake service speaks none, so the download fails.
      service: { latest_version: '0.3.1', download_url: `${desktop.service.url.replace(/^http:/, 'https:')}/downloads/Tomiza-0.3.1-setup.exe`, announcement: 'Daha hızlı ses.' },
      static: null,
    });
    const app = await desktop.start();
    const page = app.devtools;

    // A first boot of this web view, pointed at the fake desktop.service.
    await pointAtService(page, desktop.service.url);
    desktop.service.control.clearRequests();
    await page.reload();

    // The real host runs 0.3.0, so the service's 0.3.1 is newer: the boot waits for it on the splash.
    await page.waitFor(`${splashText} === '🚀 Yeni Tomiza v0.3.1 güncelleniyor...'`, SCREEN_TIMEOUT_MS);
    await waitForRequest(desktop.service.control, (r) => r.path === '/api/v1/meta/update-manifest');
    await page.waitFor(screenShown('auth'), SCREEN_TIMEOUT_MS);
    expect(await page.evaluate<string | null>(`sessionStorage.getItem('tomiza_session_booted')`)).toBe('1');

    await typeSignIn(page, 'masaustu', PASSWORD);
    await page.waitFor(`document.querySelector('input[placeholder="6 haneli doğrulama kodunu girin"]')`, SCREEN_TIMEOUT_MS);
    expect(await page.evaluate<string>(`document.querySelector('[role="alert"] p').textContent`)).toBe(
      'Doğrulama uygulamandaki 6 haneli kodu gir.',
    );

    await page.click('input[placeholder="6 haneli doğrulama kodunu girin"]');
    await page.type(desktop.service.control.totp('masaustu').code);
    await page.press('Enter');
    await page.waitFor(screenShown('signed-in'), SCREEN_TIMEOUT_MS);
    expect(await page.evaluate<string>(`document.querySelector('[data-part="toast"]').textContent`)).toBe('Hoş geldin, Masaüstü Kullanıcı!');
    const saved = await page.evaluate<{ username: string }[]>(`JSON.parse(localStorage.getItem('tomiza_saved_accounts'))`);
    expect(saved.map((account) => account.username)).toEqual(['masaustu']);
  });
});
