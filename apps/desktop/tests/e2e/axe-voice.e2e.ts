// The accessibility checker (axe-core) on a voice channel in use, in a light and a dark palette:
// the dock with its ping chip and buttons, the open volume panel and the channel's participants
// hold no serious or critical finding of the WCAG 2.1 A and AA rules. In Chromium with fake media
// devices, against the fake service and the test media server.

import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { AXE_FINDINGS, AXE_SOURCE, reported, type AxeFinding } from './axeSupport';
import { openSignedIn, shoot, UI_TIMEOUT_MS } from './shellSupport';
import { startVoiceJourney, type VoiceJourney } from './voiceSupport';

async function seriousFindings(page: Page): Promise<AxeFinding[]> {
  if (!(await page.evaluate(() => 'axe' in window))) await page.evaluate(AXE_SOURCE);
  return reported(await page.evaluate<AxeFinding[]>(AXE_FINDINGS));
}

describe('accessibility of a voice channel in use', () => {
  let journey: VoiceJourney;
  let serverId = '';
  let channelId = '';

  beforeAll(async () => {
    journey = await startVoiceJourney();
    const tokens = journey.service.control.issueTokens('demo');
    const get = async (path: string) => (await fetch(`${journey.service.url}${path}`, { headers: { Authorization: `Bearer ${tokens.access_token}` } })).json();
    serverId = ((await get('/api/v1/servers')) as { id: string; name: string }[]).find((s) => s.name === 'Valorant TR')?.id ?? '';
    channelId = ((await get(`/api/v1/servers/${serverId}`)) as { channels: { id: string; kind: string }[] }).channels.find((c) => c.kind === 'voice')?.id ?? '';
  });

  afterAll(async () => {
    await journey?.close();
  });

  it.each(['cloud', 'twilight'])('in the "%s" palette', async (theme) => {
    const app = await openSignedIn(journey, { storage: { tomiza_theme: theme } });
    try {
      const { page } = app;
      await page.setViewportSize({ width: 1400, height: 900 });
      await page.click(`[data-part="rail"] [data-server-id="${serverId}"]`);
      await page.click(`[data-part="voice-channels"] [data-channel-id="${channelId}"]`);
      await page.locator('[data-part="voice-room"] [data-part="ping"]').waitFor({ timeout: UI_TIMEOUT_MS });
      await page.click('[data-action="volumes"]');
      await page.locator('[data-part="volumes"]').waitFor({ timeout: UI_TIMEOUT_MS });
      await shoot(page, `axe-${theme}-voice`);
      expect(await seriousFindings(page)).toEqual([]);
      await page.getByRole('button', { name: 'Ses Bağlantısını Kes' }).click();
      await page.locator('[data-part="voice-room"]').waitFor({ state: 'detached', timeout: UI_TIMEOUT_MS });
    } finally {
      await app.close();
    }
  });
});
