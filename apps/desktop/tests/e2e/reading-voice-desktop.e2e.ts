// The voice dock's switches as a screen reader reads them in the real desktop executable (Chromium
// 102's accessibility tree), in a voice channel of the test media server with fake devices.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { desktopBinary, restoreSession, startDesktop, type DesktopApp } from './harness/desktop';
import { readNode, type ProtocolSend } from './readingSupport';
import { joinVoiceChannelInDesktop, startVoiceJourney, type VoiceJourney } from './voiceSupport';

const bin = desktopBinary();
const SCREEN_TIMEOUT_MS = 20_000;

describe.skipIf(!bin)('the voice dock as a screen reader reads it in the desktop app', () => {
  let journey: VoiceJourney;
  let app: DesktopApp;

  beforeAll(async () => {
    journey = await startVoiceJourney();
    app = await startDesktop({ env: { QTWEBENGINE_CHROMIUM_FLAGS: journey.mediaArgs.filter((f) => f.startsWith('--use-')).join(' ') } });
  });
  afterAll(async () => {
    await app?.close();
    await journey?.close();
  });

  it('reads the camera switch as the camera, pressed while it is on, and the screen switch as the screen share', async () => {
    const page = app.devtools;
    const tokens = journey.service.control.issueTokens('demo');
    await restoreSession(page, journey.service.url, tokens, SCREEN_TIMEOUT_MS);
    await joinVoiceChannelInDesktop(page, journey.service, tokens.access_token, SCREEN_TIMEOUT_MS);
    const send: ProtocolSend = (method, params) => page.send(method, params);
    expect(await readNode(send, '[data-action="camera"]')).toMatchObject({ name: 'Kamera', props: { pressed: 'false' } });
    expect(await readNode(send, '[data-action="screen"]')).toMatchObject({ name: 'Ekran paylaşımı', props: { pressed: 'false' } });
    await page.click('[data-action="camera"]');
    await page.waitFor(`document.querySelector('[data-action="camera"][aria-pressed="true"]')`, SCREEN_TIMEOUT_MS);
    expect(await readNode(send, '[data-action="camera"]')).toMatchObject({ name: 'Kapat (kamera)', props: { pressed: 'true' } });
  });
});
