// Text to 200 % in the real desktop executable: the zoom keys and Ctrl with the wheel, pressed on
// the window through X as a user would, step the interface zoom and keep it for the next start;
// at 200 % on a 1280 x 800 window no control is covered.

import { describe, expect, it } from 'vitest';
import { desktopBinary, focusWindow, restoreSession, xdotoolOutput, type DevToolsPage } from './harness/desktop';
import { desktopJourneyPerFile } from './harness/desktopJourney';
import { COVERED_CONTROLS } from './zoomSupport';

const bin = desktopBinary();
const SCREEN_TIMEOUT_MS = 20_000;

const desktop = desktopJourneyPerFile();

const rootSizeIs = (page: DevToolsPage, size: string) => page.waitFor(`document.documentElement.style.fontSize === '${size}'`, 5_000);

describe.skipIf(!bin)('text to 200 % in the desktop app', () => {
  it('steps the zoom with the keys and the wheel, keeps it, and covers no control at 200 % on 1280 x 800', async () => {
    const app = await desktop.start();
    const page = app.devtools;
    await restoreSession(page, desktop.service.url, desktop.service.control.issueTokens('demo'), SCREEN_TIMEOUT_MS);
    await focusWindow(app.display, 'Tomiza');
    const keys = async (...names: string[]) => {
      for (const name of names) await xdotoolOutput(app.display, ['key', '--clearmodifiers', name]);
    };
    await keys('ctrl+plus', 'ctrl+plus');
    await rootSizeIs(page, '19.2px');
    await keys('ctrl+minus');
    await rootSizeIs(page, '17.6px');
    await keys('ctrl+0');
    await rootSizeIs(page, '16px');
    // Ctrl with the wheel turned up once, over the page, through the host's window. A busy engine
    // now and then drops a turn just after the pointer arrives, so the turn is given again until
    // one lands; one that lands steps the zoom exactly once.
    await xdotoolOutput(app.display, ['search', '--onlyvisible', '--name', 'Tomiza', 'mousemove', '--window', '%1', '400', '300']);
    for (let attempt = 0; attempt < 3; attempt += 1) {
      await xdotoolOutput(app.display, ['keydown', 'ctrl', 'click', '4', 'keyup', 'ctrl']);
      if (await rootSizeIs(page, '17.6px').then(() => true, () => false)) break;
    }
    expect(await page.evaluate<string>('document.documentElement.style.fontSize')).toBe('17.6px');
    for (let i = 0; i < 8; i += 1) await keys('ctrl+KP_Add');
    await rootSizeIs(page, '32px');
    expect(await page.evaluate<string>(`localStorage.getItem('tomiza_zoom')`)).toBe('200');

    await page.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 800, deviceScaleFactor: 1, mobile: false });
    await page.reload();
    await page.waitFor(`document.querySelector('[data-screen="signed-in"]') && document.documentElement.style.fontSize === '32px'`, SCREEN_TIMEOUT_MS);
    const entry = '[data-part="conversation-list"] [data-conversation-id]';
    await page.waitFor(`document.querySelector('${entry}')`, SCREEN_TIMEOUT_MS);
    await page.click(entry);
    await page.waitFor(`document.querySelector('[data-part="message-list"] [data-message-id]')`, SCREEN_TIMEOUT_MS);
    const covered = await page.evaluate<string[]>(COVERED_CONTROLS);
    console.log(`desktop app at 200 % on 1280 x 800: ${covered.length} controls covered`);
    expect(covered).toEqual([]);
  });
});
