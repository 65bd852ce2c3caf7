// The voice dock's switches as a screen reader reads them, from Chromium's accessibility tree, in a
// voice channel of the test media server with fake devices: each switch is named by what it
// switches, with its short label inside the name, and its state is pressed, not its words.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { pageProtocol, readNode } from './readingSupport';
import { openSignedIn, UI_TIMEOUT_MS } from './shellSupport';
import { startVoiceJourney, type VoiceJourney } from './voiceSupport';

describe('the voice dock as a screen reader reads it', () => {
  let journey: VoiceJourney;

  beforeAll(async () => {
    journey = await startVoiceJourney();
  });
  afterAll(async () => {
    await journey?.close();
  });

  it('reads the camera switch as the camera, pressed while it is on', async () => {
    const tokens = journey.service.control.issueTokens('demo');
    const get = async (path: string) => (await fetch(`${journey.service.url}${path}`, { headers: { Authorization: `Bearer ${tokens.access_token}` } })).json();
    const serverId = ((await get('/api/v1/servers')) as { id: string; name: string }[]).find((s) => s.name === 'Valorant TR')?.id ?? '';
    const channelId = ((await get(`/api/v1/servers/${serverId}`)) as { channels: { id: string; kind: string }[] }).channels.find((c) => c.kind === 'voice')?.id ?? '';
    const app = await openSignedIn(journey);
    try {
      const { page } = app;
      await page.click(`[data-part="rail"] [data-server-id="${serverId}"]`);
      await page.click(`[data-part="voice-channels"] [data-channel-id="${channelId}"]`);
      await page.locator('[data-part="voice-room"]').waitFor({ timeout: UI_TIMEOUT_MS });
      const send = await pageProtocol(page);
      expect(await readNode(send, '[data-action="camera"]')).toMatchObject({ role: 'button', name: 'Kamera', props: { pressed: 'false' } });
      expect(await readNode(send, '[data-action="screen"]')).toMatchObject({ role: 'button', name: 'Ekran paylaşımı', props: { pressed: 'false', expanded: false } });
      await page.click('[data-action="camera"]');
      await page.waitForSelector('[data-action="camera"][aria-pressed="true"]', { timeout: UI_TIMEOUT_MS });
      expect(await readNode(send, '[data-action="camera"]')).toMatchObject({ role: 'button', name: 'Kapat (kamera)', props: { pressed: 'true' } });
    } finally {
      await app.close();
    }
  });
});
