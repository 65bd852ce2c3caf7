// Boot in Chromium with a fake desktop host: the first-boot install of a staged update, the
// banner after a reload, the install during the first-boot wait, a host that refuses; and the
// palettes the root attributes select.

import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { journeyPerFile, waitForRequest, type AppPage, type FakeHostOptions } from './harness';
import { openSignInPage, showsScreen } from './signinSupport';

const STAGED = { version: '0.3.1', installer_path: '/tmp/Tomiza-0.3.1-setup.exe', announcement: 'Sesli odalar artık daha hızlı.' };
// Installers come only over HTTPS; the fake host downloads nothing, so no server is behind this.
const HTTPS_SITE = 'https://indir.tomiza.test';

const journey = journeyPerFile();

/** Every text the splash showed, in order, recorded from the first paint on. */
function recordSplashTexts() {
  const seen: string[] = [];
  (window as unknown as { __splashTexts: string[] }).__splashTexts = seen;
  new MutationObserver(() => {
    const text = document.querySelector('[data-part="splash-text"]')?.textContent;
    if (text && seen.at(-1) !== text) seen.push(text);
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

function hostAnswers(overrides: Record<string, unknown> = {}): FakeHostOptions {
  return {
    answers: {
      get_app_metadata: { app_name: 'Tomiza', bundle_id: 'com.oskavendrile.tomiza', version: '0.3.0', copyright: '' },
      get_pending_update: null,
      stage_background_update: null,
      apply_update_and_restart: false,
      configure_ptt: null,
      ...overrides,
    },
  };
}

/** Opens the app, by default signed in as a demo user, on its first boot in this web view. */
async function open(options: { host?: FakeHostOptions; storage?: Record<string, string>; signedIn?: boolean } = {}) {
  const tokens = options.signedIn === false ? null : journey.service.control.issueTokens('demo');
  const app = await openSignInPage(journey, {
    host: options.host,
    initScripts: [recordSplashTexts],
    storage: {
      ...(tokens ? { tomiza_access_token: tokens.access_token, tomiza_refresh_token: tokens.refresh_token } : {}),
      ...options.storage,
    },
  });
  return journey.keep(app);
}

const splashTexts = (page: Page) => page.evaluate(() => (window as unknown as { __splashTexts: string[] }).__splashTexts);
const commands = async (a: AppPage) => (await a.hostCalls()).map((call) => call.command);

describe('boot with the desktop host', () => {
  it('installs a staged update on the first boot and still restores the session', async () => {
    const a = await open({ host: hostAnswers({ get_pending_update: STAGED }) });
    await showsScreen(a.page, 'signed-in');
    expect(await splashTexts(a.page)).toContain('🚀 Yeni sürüm (v0.3.1) uygulanıyor...');
    expect(await commands(a)).toContain('apply_update_and_restart');
    await waitForRequest(journey.service.control, (r) => r.path === '/api/v1/users/me' && r.status === 200);
    expect(await a.page.locator('[data-part="update-banner"]').count()).toBe(0);
  });

  it('offers the staged update in the banner after a reload, and installs on the button', async () => {
    const a = await open({ host: hostAnswers({ get_pending_update: STAGED }) });
    await showsScreen(a.page, 'signed-in');
    await a.page.reload({ waitUntil: 'domcontentloaded' });
    const banner = a.page.locator('[data-part="update-banner"]');
    await expect.poll(() => banner.getAttribute('data-placement')).toBe('signed-in');
    expect(await banner.textContent()).toContain('🚀 Yeni Sürüm v0.3.1 Hazır!');
    expect(await banner.textContent()).toContain(STAGED.announcement);
    expect((await commands(a)).filter((c) => c === 'apply_update_and_restart')).toEqual([]);
    await a.page.getByRole('button', { name: 'Güncelle ve Yeniden Başlat' }).click();
    await expect.poll(async () => (await commands(a)).filter((c) => c === 'apply_update_and_restart').length).toBe(1);
    // The host answered false: nothing changes on screen, the banner stays.
    expect(await banner.count()).toBe(1);
  });

  it('installs an update that becomes ready during the first-boot wait', async () => {
    journey.service.control.setManifests({
      static: { latest_version: '0.4.0', download_url: `${HTTPS_SITE}/Tomiza-0.4.0-setup.exe`, announcement: 'Büyük güncelleme' },
    });
    const a = await open({ host: hostAnswers() });
    await expect.poll(() => splashTexts(a.page)).toContain('🚀 Yeni Tomiza v0.4.0 güncelleniyor...');
    const staging = (await a.hostCalls()).find((call) => call.command === 'stage_background_update');
    expect(staging?.args).toEqual({
      version: '0.4.0',
      downloadUrl: `${HTTPS_SITE}/Tomiza-0.4.0-setup.exe`,
      announcement: 'Büyük güncelleme',
    });
    await a.emitHostEvent('tomiza://update-ready', { ...STAGED, version: '0.4.0' });
    await expect.poll(() => splashTexts(a.page)).toContain('🚀 Yeni sürüm (v0.4.0) kuruluyor...');
    expect(await commands(a)).toContain('apply_update_and_restart');
    // The wait runs to its end and the restore follows.
    await showsScreen(a.page, 'signed-in');
  });

  it('restores the session when the host refuses the update check', async () => {
    const a = await open({ host: hostAnswers({ get_pending_update: { reject: 'Güncelleme kaydı okunamadı.' } }) });
    await showsScreen(a.page, 'signed-in');
    expect(await a.page.locator('[data-part="update-banner"]').count()).toBe(0);
  });

  it('shows the banner over the sign-in screen in its corner', async () => {
    const a = await open({ host: hostAnswers({ get_pending_update: STAGED }), signedIn: false });
    await showsScreen(a.page, 'auth');
    await a.page.reload({ waitUntil: 'domcontentloaded' });
    const banner = a.page.locator('[data-part="update-banner"]');
    await expect.poll(() => banner.getAttribute('data-placement')).toBe('sign-in');
    expect(await banner.textContent()).toContain('🚀 Yeni Tomiza v0.3.1 Hazır!');
  });
});

describe('palettes', () => {
  const PALETTES = [
    ['cloud', 'rgb(248, 250, 253)', 'rgb(79, 70, 229)', 'light'],
    ['sky', 'rgb(241, 248, 255)', 'rgb(2, 132, 199)', 'light'],
    ['lavender', 'rgb(250, 247, 255)', 'rgb(124, 58, 237)', 'light'],
    // The sand and dark accents are a shade deeper or lighter, so an edge or icon drawn in them holds 3:1.
    ['sand', 'rgb(252, 249, 244)', 'rgb(221, 80, 12)', 'light'],
    ['twilight', 'rgb(23, 31, 48)', 'rgb(124, 131, 245)', 'dark'],
  ] as const;

  /** The page's colours as the browser resolved them. */
  const colours = (page: Page) =>
    page.evaluate(() => {
      const probe = document.createElement('div');
      document.body.append(probe);
      const read = (value: string) => {
        probe.style.color = value;
        return getComputedStyle(probe).color;
      };
      const root = getComputedStyle(document.documentElement);
      const result = {
        theme: document.documentElement.dataset.theme,
        background: getComputedStyle(document.body).backgroundColor,
        accent: read('var(--t-accent)'),
        accent2: read('var(--t-accent-2)'),
        emerald: read('var(--t-emerald)'),
        scheme: root.colorScheme,
      };
      probe.remove();
      return result;
    });

  it('applies each stored theme to the root and the page, and switches at once', async () => {
    const a = await open({ storage: { tomiza_theme: 'twilight' }, signedIn: false });
    await showsScreen(a.page, 'auth');
    for (const [theme, background, accent, scheme] of PALETTES) {
      await a.page.evaluate((t) => document.documentElement.setAttribute('data-theme', t), theme);
      expect(await colours(a.page)).toMatchObject({ theme, background, accent, scheme });
    }
  });

  it.each([
    ['a stored theme reaches the root attribute', 'sand', 'sand', 'rgb(252, 249, 244)'],
    ['an unknown theme falls back to cloud', 'neon', 'cloud', 'rgb(248, 250, 253)'],
  ])('%s', async (_name, stored, theme, background) => {
    const a = await open({ storage: { tomiza_theme: stored }, signedIn: false });
    await showsScreen(a.page, 'auth');
    expect(await colours(a.page)).toMatchObject({ theme, background });
  });

  it('colour-blind protanopia overrides accent and success under twilight and nothing else', async () => {
    const a = await open({ storage: { tomiza_theme: 'twilight', tomiza_cb: 'protanopia' }, signedIn: false });
    await showsScreen(a.page, 'auth');
    expect(await colours(a.page)).toMatchObject({
      theme: 'twilight',
      // The success blue is drawn as text too and the accent as edges and icons, so the dark palette
      // takes lighter tones of both to keep them readable.
      accent: 'rgb(69, 137, 247)',
      emerald: 'rgb(125, 211, 252)',
      accent2: 'rgb(56, 189, 248)',
      background: 'rgb(23, 31, 48)',
    });
  });

  it('game mode stills glow and motion but keeps the colours', async () => {
    const a = await open({ signedIn: false });
    await showsScreen(a.page, 'auth');
    const look = () =>
      a.page.evaluate(() => {
        const button = document.querySelector('.t-btn-primary') as HTMLElement;
        const card = getComputedStyle(document.querySelector('.t-card') as HTMLElement);
        const style = getComputedStyle(button);
        return {
          buttonShadow: style.boxShadow,
          buttonBackground: style.backgroundImage,
          cardAnimation: card.animationName,
          backdrop: getComputedStyle(document.querySelector('.t-backdrop') as HTMLElement).visibility,
        };
      });
    const normal = await look();
    expect(normal.buttonShadow).not.toBe('none');
    expect(normal.backdrop).toBe('visible');
    await a.page.evaluate(() => document.documentElement.setAttribute('data-game-mode', 'true'));
    const game = await look();
    expect(game).toMatchObject({ buttonShadow: 'none', cardAnimation: 'none', backdrop: 'hidden', buttonBackground: normal.buttonBackground });
  });
});
