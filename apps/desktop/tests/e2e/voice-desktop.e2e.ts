// Voice in the real desktop executable. Push-to-talk: the app joins a voice channel of the media
// server with push-to-talk on, and a second client in the room (Chromium, measuring what it plays)
// hears the app's fake microphone only while an XTEST mouse-button press holds the key. Without a
// microphone (no fake devices, on a machine without a sound card): the app joins as a listener.

import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { desktopBinary, restoreSession, startDesktop, type DesktopApp } from './harness/desktop';
import type { MediaProbe } from './probes/mediaProbe';
import { joinAsMember, LISTEN_TO_PLAYBACK, mediaProbeMounts, PLAYED_LEVEL, startVoiceJourney, until, type VoiceJourney } from './voiceSupport';

const bin = desktopBinary();
const run = promisify(execFile);
const SCREEN_TIMEOUT_MS = 20_000;
/** The fourth mouse button, the default push-to-talk key. */
const MOUSE4 = '8';
const SILENT = 0.01;
const AUDIBLE = 0.04;

type Win = { __mediaProbe: MediaProbe };

describe.skipIf(!bin)('push-to-talk in the desktop app', () => {
  let journey: VoiceJourney;
  let listener: Page;
  let app: DesktopApp;
  let demoId = '';
  let channelId = '';

  const heard = async (windowMs = 1200) => {
    await new Promise((resolve) => setTimeout(resolve, 400));
    return listener.evaluate((ms) => (window as unknown as Win).__mediaProbe.heardLevel(ms), windowMs);
  };
  const xdotool = (...args: string[]) => run('xdotool', args, { env: { ...process.env, DISPLAY: app.display } });

  beforeAll(async () => {
    journey = await startVoiceJourney({ mounts: await mediaProbeMounts() });
    app = await startDesktop({ env: { QTWEBENGINE_CHROMIUM_FLAGS: journey.mediaArgs.filter((f) => f.startsWith('--use-')).join(' ') } });
  });

  afterAll(async () => {
    await app?.close();
    await journey?.close();
  });

  it('the key held through XTEST opens the microphone; released, the room hears nothing', async () => {
    const page = app.devtools;
    const tokens = journey.service.control.issueTokens('demo');
    demoId = tokens.user.id;
    await restoreSession(page, journey.service.url, tokens, SCREEN_TIMEOUT_MS);

    // Push-to-talk on, through the settings as a user turns it on.
    await page.click('button[aria-label="Ayarlar, Temalar, 2FA ve Destek"]');
    await page.waitFor(`document.querySelector('[data-modal="settings"]')`);
    await page.click('#settings-tab-audio');
    await page.click('[role="switch"][aria-label="Bas-Konuş (Tam ekran oyunlarda bile çalışır)"]');
    await page.waitFor(`document.querySelector('[role="switch"][aria-label="Bas-Konuş (Tam ekran oyunlarda bile çalışır)"]')?.getAttribute('aria-checked') === 'true'`);
    await page.press('Escape');

    // The app joins "Genel Ses" of "Valorant TR" from its sidebar.
    const servers = (await (await fetch(`${journey.service.url}/api/v1/servers`, { headers: { Authorization: `Bearer ${tokens.access_token}` } })).json()) as { id: string; name: string }[];
    const serverId = servers.find((s) => s.name === 'Valorant TR')?.id ?? '';
    const detail = (await (await fetch(`${journey.service.url}/api/v1/servers/${serverId}`, { headers: { Authorization: `Bearer ${tokens.access_token}` } })).json()) as {
      channels: { id: string; kind: string }[];
    };
    channelId = detail.channels.find((c) => c.kind === 'voice')?.id ?? '';
    // Every request for the microphone the page makes from here on is counted.
    await page.evaluate(`(() => {
      const ask = MediaDevices.prototype.getUserMedia;
      window.__microphoneAsked = 0;
      MediaDevices.prototype.getUserMedia = function (constraints) {
        if (constraints?.audio) window.__microphoneAsked += 1;
        return ask.call(this, constraints);
      };
    })()`);
    await page.click(`[data-part="rail"] [data-server-id="${serverId}"]`);
    await page.waitFor(`document.querySelector('[data-part="voice-channels"] [data-channel-id="${channelId}"]')`);
    await page.click(`[data-part="voice-channels"] [data-channel-id="${channelId}"]`);
    await page.waitFor(`document.querySelector('[data-part="voice-room"]')`, SCREEN_TIMEOUT_MS);
    expect(await page.evaluate<string>(`document.querySelector('[data-part="room-label"]').textContent`)).toBe('Genel Ses • Bas-Konuş (Mouse4)');

    // A second member listens in Chromium.
    listener = await joinAsMember(journey, channelId, { muted: true });
    await until('the app in the room', () => journey.media.control.rooms()[0]?.participants.map((p) => p.identity) ?? [], (ids) => ids.includes(demoId));

    expect(await heard(1600)).toBeLessThan(SILENT);
    // Before the first press the microphone was never opened, and nothing of the app's reached the room.
    const demoAudio = () => journey.media.control.rooms()[0]?.participants.find((p) => p.identity === demoId)?.tracks.filter((t) => t.kind === 'audio') ?? [];
    expect(await page.evaluate<number>('window.__microphoneAsked')).toBe(0);
    expect(demoAudio().map((t) => t.packets_in)).toEqual(demoAudio().map(() => 0));
    await xdotool('mousedown', MOUSE4);
    await page.waitFor(`document.querySelector('[data-part="room-label"]').textContent === 'Genel Ses • Konuşuyor'`);
    await until('the held key heard', () => heard(), (level) => level > AUDIBLE);
    expect(await page.evaluate<number>('window.__microphoneAsked')).toBe(1);
    await xdotool('mouseup', MOUSE4);
    await until('silence after the release', () => heard(), (level) => level < SILENT);
    await xdotool('mousedown', MOUSE4);
    await until('heard again on the next press', () => heard(), (level) => level > AUDIBLE);
    await xdotool('mouseup', MOUSE4);
  });

  it('the same account joining the room from another device ends the dock with the reason', async () => {
    const page = app.devtools;
    await page.waitFor(`document.querySelector('[data-part="voice-room"]')`);
    const elsewhere = await joinAsMember(journey, channelId, { user: 'demo', muted: true });
    try {
      await page.waitFor(`document.querySelector('[data-part="voice-room"]') === null`, SCREEN_TIMEOUT_MS);
      await page.waitFor(`document.querySelector('[data-part="toast"]')?.textContent.trim() === ${JSON.stringify(TAKEN_ELSEWHERE)}`);
      expect(await page.evaluate<string>(`document.querySelector('[data-part="toast"]').dataset.kind`)).toBe('error');
    } finally {
      await elsewhere.close();
    }
  });
});

const TAKEN_ELSEWHERE = 'Bu ses odasına başka bir cihazdan katıldın; buradaki bağlantı kapandı.';

const LISTEN_ONLY = 'Mikrofon bulunamadı; odaya yalnızca dinleyici olarak katıldın.';

describe.skipIf(!bin)('a voice channel joined in the desktop app without a microphone', () => {
  let journey: VoiceJourney;
  let app: DesktopApp;

  beforeAll(async () => {
    journey = await startVoiceJourney({ mounts: await mediaProbeMounts() });
    // No fake devices: the host's engine finds the machine's own, and this machine has no sound card.
    app = await startDesktop();
  });

  afterAll(async () => {
    await app?.close();
    await journey?.close();
  });

  it('stays in the room muted, says so once, and plays the other member', async (context) => {
    const page = app.devtools;
    const tokens = journey.service.control.issueTokens('demo');
    await restoreSession(page, journey.service.url, tokens, SCREEN_TIMEOUT_MS);
    const microphones = await page.evaluate<number>(`navigator.mediaDevices.enumerateDevices().then((d) => d.filter((x) => x.kind === 'audioinput').length)`);
    if (microphones > 0) context.skip();
    await page.evaluate(LISTEN_TO_PLAYBACK);

    const auth = { headers: { Authorization: `Bearer ${tokens.access_token}` } };
    const servers = (await (await fetch(`${journey.service.url}/api/v1/servers`, auth)).json()) as { id: string; name: string }[];
    const serverId = servers.find((s) => s.name === 'Valorant TR')?.id ?? '';
    const detail = (await (await fetch(`${journey.service.url}/api/v1/servers/${serverId}`, auth)).json()) as { channels: { id: string; kind: string }[] };
    const channelId = detail.channels.find((c) => c.kind === 'voice')?.id ?? '';

    // A member already speaks in the channel.
    await joinAsMember(journey, channelId);

    await page.click(`[data-part="rail"] [data-server-id="${serverId}"]`);
    await page.waitFor(`document.querySelector('[data-part="voice-channels"] [data-channel-id="${channelId}"]')`);
    await page.click(`[data-part="voice-channels"] [data-channel-id="${channelId}"]`);
    await page.waitFor(`document.querySelector('[data-part="voice-room"]')`, SCREEN_TIMEOUT_MS);
    await page.waitFor(`document.querySelector('[data-part="toast"]')?.textContent.trim() === ${JSON.stringify(LISTEN_ONLY)}`);
    expect(await page.evaluate<string>(`document.querySelector('[data-part="own-bar"] [data-action="mute"]').title`)).toBe('Mikrofonu Aç');

    const room = () => journey.media.control.rooms().find((r) => r.name === `channel:${channelId}`);
    const own = () => room()?.participants.find((p) => p.identity === tokens.user.id);
    await until('the app forwarded the member', () => own()?.subscriptions.find((s) => s.kind === 'audio')?.packets_out ?? 0, (n) => n > 50);
    expect(own()?.tracks.filter((t) => t.kind === 'audio')).toEqual([]);
    const states = (journey.service.control.frames({ user: tokens.user.id }) as { frame: { type: string; muted?: boolean } }[]).filter((f) => f.frame.type === 'voice.state');
    expect(states.map((f) => f.frame.muted)).toEqual([true]);
    const played = () => page.evaluate<number>(PLAYED_LEVEL);
    await until('the member heard in the app', played, (level) => level > AUDIBLE, 20_000);
  });
});
