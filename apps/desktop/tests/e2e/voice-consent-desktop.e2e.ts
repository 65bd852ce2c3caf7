// Screen sharing from the desktop executable happens only with the user's consent: the host asks in a
// dialog of its own before it lets the page capture the screen. The dialog is answered by real key
// presses through the display server; the media server shows what was published.

import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startFakeService, type FakeService } from '../fake-service/index.mjs';
import { startMediaServer, type MediaServer } from '../media-server/index.mjs';
import { desktopBinary, restoreSession, startDesktop, type DesktopApp } from './harness/desktop';
import { joinVoiceChannelInDesktop, until } from './voiceSupport';

const bin = desktopBinary();
const run = promisify(execFile);
const SCREEN_TIMEOUT_MS = 20_000;
const SHARE_FAILED = 'Ekran paylaşımı başlatılamadı veya iptal edildi.';
/** The protocol's source number of a screen share. */
const SCREEN = 3;

describe.skipIf(!bin)('screen sharing in the desktop app', () => {
  let media: MediaServer;
  let service: FakeService;
  let app: DesktopApp;
  let userId = '';

  const xdotool = (...args: string[]) => run('xdotool', args, { env: { ...process.env, DISPLAY: app.display } });
  const screenTracks = () =>
    media.control
      .rooms()
      .flatMap((room) => room.participants)
      .filter((p) => p.identity === userId)
      .flatMap((p) => p.tracks)
      .filter((t) => t.source === SCREEN);
  /** Asks for a share of the given quality, and answers the host's question with the given keys. */
  const askToShare = async (keys: string) => {
    await app.devtools.click('[data-action="screen"]');
    await app.devtools.waitFor(`document.querySelector('[data-part="quality"] [data-height="720"]')`);
    await app.devtools.click('[data-part="quality"] [data-height="720"]');
    const { stdout } = await run('xdotool', ['search', '--sync', '--name', 'Ekran Payla'], { env: { ...process.env, DISPLAY: app.display }, timeout: 15_000 });
    const dialog = stdout.trim().split('\n')[0]!;
    // Nothing goes out while the question is open.
    await new Promise((resolve) => setTimeout(resolve, 500));
    expect(screenTracks()).toEqual([]);
    await xdotool('windowfocus', '--sync', dialog);
    await xdotool('key', keys);
  };

  beforeAll(async () => {
    media = await startMediaServer();
    service = await startFakeService({ media: { url: media.url, secret: media.secret } });
    // Fake devices, but the host's own permission handling: no flag answers for the user.
    app = await startDesktop({ env: { QTWEBENGINE_CHROMIUM_FLAGS: '--use-fake-device-for-media-stream' } });
  });

  afterAll(async () => {
    await app?.close();
    await service?.close();
    await media?.close();
  });

  it('declined, nothing is published and the page says so; agreed, the screen goes out', async () => {
    const page = app.devtools;
    const tokens = service.control.issueTokens('demo');
    userId = tokens.user.id;
    await restoreSession(page, service.url, tokens, SCREEN_TIMEOUT_MS);
    await joinVoiceChannelInDesktop(page, service, tokens.access_token);

    // Escape declines.
    await askToShare('Escape');
    await page.waitFor(`document.querySelector('[data-part="toast"]')?.textContent.trim() === ${JSON.stringify(SHARE_FAILED)}`);
    expect(screenTracks()).toEqual([]);
    expect(await page.evaluate<string>(`document.querySelector('[data-action="screen"]').textContent.trim()`)).toBe('Ekran');

    // "Paylaş" by its key shares the screen.
    await askToShare('alt+p');
    await until('the screen at the media server', () => screenTracks()[0]?.packets_in ?? 0, (packets) => packets > 20, SCREEN_TIMEOUT_MS);
    await page.waitFor(`/^720p[0-9]+$/.test(document.querySelector('[data-action="screen"]').textContent.trim())`);
    await page.click('[data-action="screen"]');
    await until('the share stopped', () => screenTracks().length, (count) => count === 0);
  });
});
