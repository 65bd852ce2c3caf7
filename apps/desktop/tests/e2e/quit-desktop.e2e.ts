// Every way the desktop app ends leaves the voice room first: the other member sees the user go
// within a second, not when the media server gives up on the connection. Each path runs a fresh app
// in "Genel Ses" beside a Chromium member, and the member's page stamps the moment the app is gone.

import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import type { Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { desktopBinary, requestWindowClose, restoreSession, startDesktop, xembedTrayIcon, type DesktopApp } from './harness/desktop';
import type { MediaProbe } from './probes/mediaProbe';
import { joinAsMember, joinVoiceChannelInDesktop, mediaProbeMounts, startVoiceJourney, until, type VoiceJourney } from './voiceSupport';

const bin = desktopBinary();
const run = promisify(execFile);
const SCREEN_TIMEOUT_MS = 20_000;
const LEAVE_SEEN_WITHIN_MS = 1_000;
const WINDOW_NAME = 'Tomiza \\(Beta\\)';

type Win = { __mediaProbe: MediaProbe };

interface QuitPath {
  name: string;
  tray?: boolean;
  /** Before the stamp: what brings the app to where the user ends it. */
  prepare?(app: DesktopApp): Promise<void>;
  /** The user's (or the system's) last step. */
  end(app: DesktopApp): Promise<void>;
}

const xdotool = (app: DesktopApp, ...args: string[]) => run('xdotool', args, { env: { ...process.env, DISPLAY: app.display } });
const setCloseToTray = (app: DesktopApp, on: boolean) => app.devtools.evaluate(`window.__TOMIZA_IPC__.invoke('set_minimize_to_tray', { enabled: ${on} })`);

const PATHS: QuitPath[] = [
  {
    name: 'the tray\'s quit item while the window is hidden',
    tray: true,
    async prepare(app) {
      await setCloseToTray(app, true);
      await requestWindowClose(app.display, WINDOW_NAME);
      await app.devtools.waitFor('document.visibilityState === "hidden"');
      // The tray's menu opens on the right button and has the keyboard: its last item quits.
      const icon = await xembedTrayIcon(app.display);
      await xdotool(app, 'mousemove', String(icon.x), String(icon.y), 'click', '3');
      await new Promise((resolve) => setTimeout(resolve, 500));
      await xdotool(app, 'key', 'Up');
    },
    end: (app) => xdotool(app, 'key', 'Return').then(() => undefined),
  },
  {
    name: 'closing the window with close-to-tray off',
    prepare: (app) => setCloseToTray(app, false).then(() => undefined),
    end: (app) => requestWindowClose(app.display, WINDOW_NAME),
  },
  {
    name: 'a request of the system to end (SIGTERM)',
    end: async (app) => void process.kill(app.pid, 'SIGTERM'),
  },
  {
    name: 'signing out',
    async prepare(app) {
      await app.devtools.click('button[aria-label="Ayarlar, Temalar, 2FA ve Destek"]');
      await app.devtools.waitFor(`document.querySelector('[data-modal="settings"]')`);
    },
    end: (app) =>
      app.devtools.evaluate(`[...document.querySelectorAll('[data-modal="settings"] button')].find((b) => b.textContent.trim() === 'Çıkış Yap').click()`),
  },
];

describe.skipIf(!bin)('leaving the voice room on every way out of the desktop app', () => {
  let journey: VoiceJourney;
  let member: Page;
  let app: DesktopApp | null = null;

  beforeAll(async () => {
    journey = await startVoiceJourney({ mounts: await mediaProbeMounts() });
  });

  afterEach(async () => {
    await app?.close();
    app = null;
    await member?.context().close();
  });

  afterAll(async () => {
    await journey?.close();
  });

  it.each(PATHS)('$name', async (path) => {
    app = await startDesktop({ xembedTray: path.tray, env: { QTWEBENGINE_CHROMIUM_FLAGS: '--use-fake-device-for-media-stream --use-fake-ui-for-media-stream' } });
    const tokens = journey.service.control.issueTokens('demo');
    await restoreSession(app.devtools, journey.service.url, tokens, SCREEN_TIMEOUT_MS);
    const { channelId } = await joinVoiceChannelInDesktop(app.devtools, journey.service, tokens.access_token);

    member = await joinAsMember(journey, channelId, { muted: true });
    const inRoom = () => member.evaluate((id) => (window as unknown as Win).__mediaProbe.snapshot().participants.some((p) => p.identity === id), tokens.user.id);
    await until('the app in the member\'s room', inRoom, Boolean);

    await path.prepare?.(app);
    // The member's page stamps, by the system clock, the moment the app is gone from its room.
    const gone = member.evaluate(
      (id) =>
        new Promise<number>((resolve) => {
          const probe = (window as unknown as Win).__mediaProbe;
          const look = () => (probe.snapshot().participants.some((p) => p.identity === id) ? setTimeout(look, 5) : resolve(Date.now()));
          look();
        }),
      tokens.user.id,
    );
    const ended = Date.now();
    await path.end(app);
    const seen = await Promise.race([gone, new Promise<number>((resolve) => setTimeout(() => resolve(Number.POSITIVE_INFINITY), 25_000))]);
    expect(seen - ended).toBeLessThan(LEAVE_SEEN_WITHIN_MS);
  });
});
