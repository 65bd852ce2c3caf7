// The accessibility checker (axe-core) in the real desktop executable, whose engine (Chromium 102)
// draws the palette's translucent and modern colours through fallbacks of their own: the sign-in
// screen, home, a direct conversation and the settings dialog, in a light and a dark palette, hold
// no serious or critical finding of the WCAG 2.1 A and AA rules there either.

import { beforeAll, describe, expect, it } from 'vitest';
import { DEMO_PASSWORD } from '../fake-service/index.mjs';
import { AXE_FINDINGS, AXE_SOURCE, reported, type AxeFinding } from './axeSupport';
import { desktopBinary, pointAtService, screenShown, typeSignIn, type DesktopApp, type DevToolsPage } from './harness/desktop';
import { desktopJourneyPerFile } from './harness/desktopJourney';

const bin = desktopBinary();
const TIMEOUT_MS = 20_000;

async function findings(page: DevToolsPage): Promise<AxeFinding[]> {
  if (!(await page.evaluate<boolean>(`'axe' in window`))) await page.evaluate(AXE_SOURCE);
  return reported(await page.evaluate<AxeFinding[]>(AXE_FINDINGS));
}

describe.skipIf(!bin)('accessibility in the desktop app', () => {
  const desktop = desktopJourneyPerFile();
  let app: DesktopApp;

  beforeAll(async () => {
    app = await desktop.start();
    await pointAtService(app.devtools, desktop.service.url);
  });

  it.each(['cloud', 'twilight'])('in the "%s" palette', async (theme) => {
    const page = app.devtools;
    await page.send('Emulation.setDeviceMetricsOverride', { width: 1400, height: 900, deviceScaleFactor: 1, mobile: false });
    // Each palette starts signed out, at home once signed in.
    await page.evaluate(`(() => {
      localStorage.setItem('tomiza_theme', '${theme}');
      localStorage.removeItem('tomiza_access_token');
      localStorage.removeItem('tomiza_refresh_token');
      sessionStorage.removeItem('tomiza_session_place');
    })()`);
    await page.reload();
    await page.waitFor(screenShown('auth'), TIMEOUT_MS);
    expect(await findings(page), 'sign-in').toEqual([]);

    await typeSignIn(page, 'demo', DEMO_PASSWORD);
    await page.waitFor(`${screenShown('signed-in')} && document.querySelector('[data-part="welcome"]')`, TIMEOUT_MS);
    expect(await findings(page), 'home').toEqual([]);

    await page.click('[data-part="conversation-list"] [data-conversation-id]');
    await page.waitFor(`document.querySelector('[data-part="composer-input"]') && document.querySelector('[data-part="message-list"] [data-message-id]')`, TIMEOUT_MS);
    expect(await findings(page), 'conversation').toEqual([]);

    await page.click('[data-part="rail"] button[aria-label="Ayarlar, Temalar, 2FA ve Destek"]');
    await page.waitFor(`document.querySelector('[data-modal="settings"]')`, TIMEOUT_MS);
    expect(await findings(page), 'settings').toEqual([]);
  });
});
