// What the voice journeys share: a media server beside the fake service, Chromium with fake media
// devices whose microphone "speaks" a tone pattern, and waits on conditions.

import { mkdtemp, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium, type Browser, type Page } from 'playwright-core';
import type { TokenMeta } from '../../src/api/records';
import { startFakeService, type FakeService } from '../fake-service/index.mjs';
import { startMediaServer, writeWav, type MediaServer } from '../media-server/index.mjs';
import type { DevToolsPage } from './harness/desktop';
import type { MediaProbe } from './probes/mediaProbe';
import { bundleModule, CHROMIUM_ARGS, CHROMIUM_PATH, ensureDist, openApp, serveStatic, type AppPage, type OpenAppOptions, type StaticServer } from './harness';
/** The journeys' one poller, here too for the voice journeys that import their support from this file. */
export { until } from './harness';

/**
 * Bursts of tone with pauses, like speech: the capture's noise suppression keeps them, where it would
 * fade a steady tone away.
 */
export function writeSpeechLikeWav(path: string, seconds = 4): void {
  writeWav(path, seconds, (t) => {
    const phase = t % 0.4;
    const envelope = phase < 0.28 ? Math.min(1, phase / 0.02, (0.28 - phase) / 0.02) : 0;
    const freq = Math.floor(t / 0.4) % 2 === 0 ? 440 : 660;
    return Math.sin(2 * Math.PI * freq * t) * envelope * 0.35;
  });
}

/** Chromium flags for fake microphones and cameras, granted without prompts, and sound without a gesture. */
export async function fakeMediaArgs(): Promise<string[]> {
  const dir = await mkdtemp(join(tmpdir(), 'tomiza-voice-'));
  const wav = join(dir, 'speech.wav');
  writeSpeechLikeWav(wav);
  return [
    '--use-fake-device-for-media-stream',
    '--use-fake-ui-for-media-stream',
    `--use-file-for-fake-audio-capture=${wav}`,
    '--autoplay-policy=no-user-gesture-required',
    // Screen capture picks the whole (fake) screen without asking.
    '--auto-select-desktop-capture-source=Entire screen',
    '--enable-usermedia-screen-capturing',
  ];
}

export interface VoiceJourney {
  browser: Browser;
  service: FakeService;
  media: MediaServer;
  app: StaticServer;
  /** the browser's fake media flags, for a desktop app that should speak the same */
  mediaArgs: string[];
  open(options?: Omit<OpenAppOptions, 'appUrl' | 'serviceUrl'>): Promise<AppPage>;
  close(): Promise<void>;
}

/** One media server, fake service, static interface and browser for one journey file. */
export async function startVoiceJourney(options: { mounts?: Record<string, string> } = {}): Promise<VoiceJourney> {
  const dist = ensureDist();
  const media = await startMediaServer();
  const service = await startFakeService({ media: { url: media.url, secret: media.secret } });
  const app = await serveStatic(dist, options.mounts);
  const mediaArgs = await fakeMediaArgs();
  const browser = await chromium.launch({ executablePath: CHROMIUM_PATH, headless: true, args: [...CHROMIUM_ARGS, ...mediaArgs] });
  return {
    browser,
    service,
    media,
    app,
    mediaArgs,
    open: (openOptions = {}) => openApp(browser, { serviceUrl: service.url, ...openOptions, appUrl: app.url }),
    async close() {
      await browser.close();
      await app.close();
      await service.close();
      await media.close();
    },
  };
}

const MEDIA_PROBE_PAGE = `<!doctype html><html><head><meta charset="UTF-8"><title>member</title>
<script type="module">import { probe } from './media.js'; window.__mediaProbe = probe;</script></head><body></body></html>`;

/** The media probe and a page that loads it ("__probe/media.html"), to mount with `startVoiceJourney({ mounts })`. */
export async function mediaProbeMounts(): Promise<Record<string, string>> {
  const probeDir = await bundleModule('tests/e2e/probes/mediaProbe.ts', 'media');
  await writeFile(join(probeDir, 'media.html'), MEDIA_PROBE_PAGE);
  return { '/__probe/': probeDir };
}

/** "ayse" in a voice channel from a Chromium page of the journey's browser, through the media probe; answers the page. */
export async function joinAsMember(journey: VoiceJourney, channelId: string, options: { muted?: boolean; user?: string } = {}): Promise<Page> {
  const { user = 'ayse', ...joinOptions } = options;
  const ayse = journey.service.control.issueTokens(user);
  const token = (await (
    await fetch(`${journey.service.url}/api/v1/rtc/channels/${channelId}/token`, { method: 'POST', headers: { Authorization: `Bearer ${ayse.access_token}` } })
  ).json()) as TokenMeta;
  const member = await (await journey.browser.newContext()).newPage();
  await member.goto(`${journey.app.url}__probe/media.html`);
  await member.waitForFunction(() => '__mediaProbe' in window);
  await member.evaluate(([t, o]) => (window as unknown as { __mediaProbe: MediaProbe }).__mediaProbe.join(t, o), [token, { pttMode: false, ...joinOptions }] as const);
  return member;
}

/**
 * The media client first tries the single-connection path, which the test server refuses; the
 * browser logs the refused socket and the 404 of the probe that follows. The boot's probe of a
 * development service, refused by the journey, logs a failed load. Nothing else may be logged.
 */
export function unexpectedConsoleErrors(app: AppPage): string[] {
  return app.consoleErrors.filter((line) => !/\/rtc\/v1\b/.test(line) && !/status of 404/.test(line) && !/net::ERR_FAILED/.test(line));
}


/**
 * A page script, run before the app builds its playback graph (as an init script, or evaluated before
 * the join): whatever a context sends out (to its own speaker, or into a stream an element plays) also
 * feeds a meter in that context, so what the page plays is read inside the graph, whichever way it
 * leaves. A text, so both the browser journeys and the desktop ones (over DevTools) can run it.
 */
export const LISTEN_TO_PLAYBACK = `(() => {
  if (window.__playbackMeters) return;
  const meters = new Map();
  const playingStreams = new WeakSet();
  window.__playbackMeters = { meters, playingStreams };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    const connected = connect.call(this, target, ...rest);
    if (this instanceof MediaStreamAudioSourceNode) playingStreams.add(this.context);
    if (target instanceof AudioDestinationNode || target instanceof MediaStreamAudioDestinationNode) {
      if (!meters.has(this.context)) meters.set(this.context, this.context.createAnalyser());
      connect.call(this, meters.get(this.context));
    }
    return connected;
  };
})()`;

/**
 * A page expression: the loudest level of what the page's remote voices play over 1.5 s, read from
 * the meters LISTEN_TO_PLAYBACK put in every context that plays a media stream (the app's own sounds
 * come from a context without one); 0 while nothing plays.
 */
export const PLAYED_LEVEL = `(async () => {
  const found = window.__playbackMeters;
  if (!found) throw new Error('the page was not made to listen to its playback');
  const meters = [...found.meters].filter(([ctx]) => found.playingStreams.has(ctx) && ctx.state !== 'closed').map(([, meter]) => meter);
  let loudest = 0;
  for (let i = 0; i < 60; i++) {
    await new Promise((resolve) => setTimeout(resolve, 25));
    for (const meter of meters) {
      const samples = new Float32Array(meter.fftSize);
      meter.getFloatTimeDomainData(samples);
      loudest = Math.max(loudest, Math.sqrt(samples.reduce((sum, v) => sum + v * v, 0) / samples.length));
    }
  }
  return loudest;
})()`;

/**
 * Joins "Genel Ses" of "Valorant TR" in the desktop app from its sidebar, as a user does; answers the
 * server's and the channel's ids.
 */
export async function joinVoiceChannelInDesktop(
  page: DevToolsPage,
  service: FakeService,
  accessToken: string,
  timeoutMs = 20_000,
): Promise<{ serverId: string; channelId: string }> {
  const auth = { headers: { Authorization: `Bearer ${accessToken}` } };
  const servers = (await (await fetch(`${service.url}/api/v1/servers`, auth)).json()) as { id: string; name: string }[];
  const serverId = servers.find((s) => s.name === 'Valorant TR')?.id ?? '';
  const detail = (await (await fetch(`${service.url}/api/v1/servers/${serverId}`, auth)).json()) as { channels: { id: string; kind: string }[] };
  const channelId = detail.channels.find((c) => c.kind === 'voice')?.id ?? '';
  // The rail fills in after the signed-in screen shows.
  await page.waitFor(`document.querySelector('[data-part="rail"] [data-server-id="${serverId}"]')`, timeoutMs);
  await page.click(`[data-part="rail"] [data-server-id="${serverId}"]`);
  await page.waitFor(`document.querySelector('[data-part="voice-channels"] [data-channel-id="${channelId}"]')`);
  await page.click(`[data-part="voice-channels"] [data-channel-id="${channelId}"]`);
  await page.waitFor(`document.querySelector('[data-part="voice-room"]')`, timeoutMs);
  return { serverId, channelId };
}
