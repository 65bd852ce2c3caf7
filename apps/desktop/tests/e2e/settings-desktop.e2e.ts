// The settings in the real desktop executable: the autostart switch writes and removes the
// autostart entry, push-to-talk settings reach the host's key watcher, and the device keys (whose
// curve library is loaded only when asked for) are made in the host's own engine.

import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { describe, expect, it } from 'vitest';
import { desktopBinary, restoreSession, type DevToolsPage } from './harness/desktop';
import { desktopJourneyPerFile } from './harness/desktopJourney';

const bin = desktopBinary();
const SCREEN_TIMEOUT_MS = 20_000;
const run = promisify(execFile);

const desktop = desktopJourneyPerFile();

const switchState = (label: string) =>
  `document.querySelector(${JSON.stringify(`[role="switch"][aria-label="${label}"]`)})?.getAttribute('aria-checked')`;

async function waitForFile(path: string, present: boolean) {
  await expect.poll(() => existsSync(path), { timeout: 10_000 }).toBe(present);
}

/** Presses or releases a mouse button on the app's own X display, as a real device would. */
async function mouseButton(display: string, action: 'mousedown' | 'mouseup', button: number) {
  await run('xdotool', [action, String(button)], { env: { ...process.env, DISPLAY: display } });
}

/** Presses and releases a mouse button. */
async function clickMouseButton(display: string, button: number) {
  await mouseButton(display, 'mousedown', button);
  await new Promise((resolve) => setTimeout(resolve, 120));
  await mouseButton(display, 'mouseup', button);
}

const pttEvents = (page: DevToolsPage) => page.evaluate<boolean[]>('window.__pttEvents.slice()');

/**
 * Waits until the host has taken every command the page sent so far: it answers them in order, so
 * the answer to one more means the earlier ones are done. The key watcher then gets a moment to
 * take up its new setting.
 */
async function hostCaughtUp(page: DevToolsPage) {
  await page.evaluate(`window.__TOMIZA_IPC__.invoke('get_autostart_enabled', {})`);
  await new Promise((resolve) => setTimeout(resolve, 200));
}

describe.skipIf(!bin)('settings in the desktop app', () => {
  it('writes and removes the autostart entry, hands push-to-talk to the host and makes device keys', async () => {
    const app = await desktop.start();
    const page = app.devtools;
    const entry = join(app.home, '.config', 'autostart', 'tomiza.desktop');

    const tokens = desktop.service.control.issueTokens('demo');
    await restoreSession(page, desktop.service.url, tokens, SCREEN_TIMEOUT_MS);

    // The first run turned autostart on; the switch shows what the host answers.
    await waitForFile(entry, true);
    await page.click('button[aria-label="Ayarlar, Temalar, 2FA ve Destek"]');
    await page.waitFor(`document.querySelector('[data-modal="settings"]')`);
    await page.click('#settings-tab-extras');
    const autostart = switchState("🚀 Bilgisayar Açıldığında Tomiza'yı Otomatik Başlat");
    await page.waitFor(`${autostart} === 'true'`);
    await page.click(`[role="switch"][aria-label="🚀 Bilgisayar Açıldığında Tomiza'yı Otomatik Başlat"]`);
    await waitForFile(entry, false);
    await page.waitFor(`${autostart} === 'false'`);
    await page.click(`[role="switch"][aria-label="🚀 Bilgisayar Açıldığında Tomiza'yı Otomatik Başlat"]`);
    await waitForFile(entry, true);
    await page.waitFor(`${autostart} === 'true'`);

    // Push-to-talk on the fourth mouse button: the host's watcher reports presses only once the
    // settings have handed it the key, and stops when it is switched off. A press it should not
    // report is followed by one it must: the watcher reports in order, so a report of the first
    // would come before the second's, and the list holding the second's alone shows there was none.
    await page.evaluate(`(async () => {
      window.__pttEvents = [];
      await window.__TOMIZA_IPC__.listen('tomiza://ptt-state', (pressed) => window.__pttEvents.push(pressed));
    })()`);
    await page.click('#settings-tab-audio');
    const ptt = '[role="switch"][aria-label="Bas-Konuş (Tam ekran oyunlarda bile çalışır)"]';
    const pttSwitch = async (on: boolean) => {
      await page.click(ptt);
      await page.waitFor(`${switchState('Bas-Konuş (Tam ekran oyunlarda bile çalışır)')} === '${on}'`);
      await hostCaughtUp(page);
    };
    /** A press while push-to-talk is on: held, then let go, each reported before the next step. */
    const reportedPress = async (before: boolean[]) => {
      await mouseButton(app.display, 'mousedown', 8);
      await expect.poll(() => pttEvents(page), { timeout: 5_000 }).toEqual([...before, true]);
      await mouseButton(app.display, 'mouseup', 8);
      await expect.poll(() => pttEvents(page), { timeout: 5_000 }).toEqual([...before, true, false]);
    };

    await clickMouseButton(app.display, 8);
    await pttSwitch(true);
    await reportedPress([]);

    await pttSwitch(false);
    await clickMouseButton(app.display, 8);
    await pttSwitch(true);
    await reportedPress([true, false]);

    // The curve library arrives as a script of its own from the executable's assets.
    await page.click('#settings-tab-privacy');
    await page.waitFor(`[...document.querySelectorAll('button')].some((b) => b.textContent === 'Güvenlik Anahtarı Oluştur')`);
    await page.evaluate(`[...document.querySelectorAll('button')].find((b) => b.textContent === 'Güvenlik Anahtarı Oluştur').click()`);
    await page.waitFor(`document.querySelector('[data-part="key-fingerprint"]')`, 10_000);
    const keys = desktop.service.control.requests({ method: 'PUT', path: '/api/v1/users/me/e2ee-keys' });
    expect(keys).toHaveLength(1);
    expect(await page.evaluate<string>(`document.querySelector('[data-part="key-fingerprint"]').textContent`)).toMatch(
      /^Parmak İzi: [0-9A-F]{4}( [0-9A-F]{4}){5}$/,
    );
  });
});
