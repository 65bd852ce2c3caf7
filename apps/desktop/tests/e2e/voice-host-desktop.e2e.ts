// What the desktop executable sends into a voice room. Screen sharing happens only with the user's
// consent: the host asks in a dialog of its own before it lets the page capture the screen; the dialog
// is answered by real key presses through the display server, and the media server shows what was
// published. The host's camera goes out in layers, so a member's small tile gets a small one, and a
// member who lost its first frames gets a new key frame. The host encodes only the layers someone
// gets: a member who enlarges the tile brings the largest back, and it pauses again when she leaves.

import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { desktopBinary, restoreSession, startDesktop, type DesktopApp } from './harness/desktop';
import { eventually, openSignedIn } from './shellSupport';
import { joinVoiceChannelInDesktop, startVoiceJourney, until, type VoiceJourney } from './voiceSupport';

const bin = desktopBinary();
const run = promisify(execFile);
const SCREEN_TIMEOUT_MS = 20_000;
const SHARE_FAILED = 'Ekran paylaşımı başlatılamadı veya iptal edildi.';
/** The protocol's source number of a screen share. */
const SCREEN = 3;

describe.skipIf(!bin)('the desktop app in a voice room', () => {
  let journey: VoiceJourney;
  let app: DesktopApp;
  let userId = '';
  let channelId = '';
  let serverId = '';

  const xdotool = (...args: string[]) => run('xdotool', args, { env: { ...process.env, DISPLAY: app.display } });
  const screenTracks = () =>
    journey.media.control
      .rooms()
      .flatMap((room) => room.participants)
      .filter((p) => p.identity === userId)
      .flatMap((p) => p.tracks)
      .filter((t) => t.source === SCREEN);
  /** How the engine answered each screen capture the page asked for, in order. */
  const shareAnswers = () => app.devtools.evaluate<string[]>('window.__shareAnswers.slice()');
  /** Asks for a share of the given quality, and answers the host's question with the given keys. */
  const askToShare = async (keys: string) => {
    await app.devtools.click('[data-action="screen"]');
    await app.devtools.waitFor(`document.querySelector('[data-part="quality"] [data-height="720"]')`);
    await app.devtools.click('[data-part="quality"] [data-height="720"]');
    const { stdout } = await run('xdotool', ['search', '--sync', '--name', 'Ekran Payla'], { env: { ...process.env, DISPLAY: app.display }, timeout: 15_000 });
    const dialog = stdout.trim().split('\n')[0]!;
    await xdotool('windowfocus', '--sync', dialog);
    await xdotool('key', keys);
  };

  beforeAll(async () => {
    journey = await startVoiceJourney();
    // Fake devices, but the host's own permission handling: no flag answers for the user.
    app = await startDesktop({ env: { QTWEBENGINE_CHROMIUM_FLAGS: '--use-fake-device-for-media-stream' } });
  });

  afterAll(async () => {
    await app?.close();
    await journey?.close();
  });

  it('declined, nothing is published and the page says so; agreed, the screen goes out', async () => {
    const page = app.devtools;
    const tokens = journey.service.control.issueTokens('demo');
    userId = tokens.user.id;
    await restoreSession(page, journey.service.url, tokens, SCREEN_TIMEOUT_MS);
    ({ serverId, channelId } = await joinVoiceChannelInDesktop(page, journey.service, tokens.access_token));
    // Each capture the page asks for settles once: one refused after the question was declined was
    // not granted while the question was open, so nothing went out before the answer.
    await page.evaluate(`(() => {
      window.__shareAnswers = [];
      const ask = navigator.mediaDevices.getDisplayMedia.bind(navigator.mediaDevices);
      navigator.mediaDevices.getDisplayMedia = (...args) => ask(...args).then(
        (stream) => { window.__shareAnswers.push('granted'); return stream; },
        (error) => { window.__shareAnswers.push('refused'); throw error; },
      );
    })()`);

    // Escape declines.
    await askToShare('Escape');
    await page.waitFor(`document.querySelector('[data-part="toast"]')?.textContent.trim() === ${JSON.stringify(SHARE_FAILED)}`);
    expect(await shareAnswers()).toEqual(['refused']);
    expect(screenTracks()).toEqual([]);
    expect(await page.evaluate<string>(`document.querySelector('[data-action="screen"]').textContent.trim()`)).toBe('Ekran');

    // "Paylaş" by its key shares the screen.
    await askToShare('alt+p');
    await until('the screen at the media server', () => screenTracks()[0]?.packets_in ?? 0, (packets) => packets > 20, SCREEN_TIMEOUT_MS);
    expect(await shareAnswers()).toEqual(['refused', 'granted']);
    await page.waitFor(`/^720p[0-9]+$/.test(document.querySelector('[data-action="screen"]').textContent.trim())`);
    await page.click('[data-action="screen"]');
    await until('the share stopped', () => screenTracks().length, (count) => count === 0);
  });

  it("the host's camera reaches a member's small tile in a small layer, not its 720 lines, even when its first frames are lost", async () => {
    const ayse = await openSignedIn(journey, { user: 'ayse' });
    await ayse.page.click(`[data-part="rail"] [data-server-id="${serverId}"]`);
    await ayse.page.click(`[data-part="voice-channels"] [data-channel-id="${channelId}"]`);
    await ayse.page.waitForSelector('[data-part="voice-room"]');

    // Her first frames are lost on the way, the key frame among them: the picture comes only from a
    // key frame asked of the host.
    expect(journey.media.control.loseVideo(ayse.userId, 10)).toBe(1);
    // The host's smaller encodings start late, their first key frames lost, while its largest already
    // goes to her: her small tile switches only at a key frame the media server must ask for.
    expect(journey.media.control.loseSmallEncodings(userId, 2_000)).toBe(1);
    await app.devtools.click('[data-part="voice-room"] [data-action="camera"]');
    await ayse.page.waitForSelector(`[data-part="stream-tile"][data-identity="${userId}"]`, { timeout: SCREEN_TIMEOUT_MS });
    const camera = () =>
      journey.media.control
        .rooms()
        .flatMap((room) => room.participants)
        .find((p) => p.identity === userId)
        ?.tracks.find((t) => t.source === 1);
    const tile = () =>
      ayse.page.evaluate(() => {
        const video = document.querySelector<HTMLVideoElement>('[data-part="stream-tile"] video');
        return { received: video?.videoHeight ?? 0, shown: video?.clientHeight ?? 0 };
      });
    await eventually(tile).toSatisfy(({ received, shown }) => received >= shown && received < 720);
    // Layers the media server can choose from: the host's engine sends no layers inside one VP9 stream,
    // so the camera goes out in the service's next codec as simulcast encodings.
    expect(camera()?.mime_type.toLowerCase()).toBe('video/h264');

    // Told that only the small layer is wanted, the host stops encoding the others: the 720 lines
    // ("f") stand still while the small encoding goes on.
    const encodings = () => camera()?.packets_by_encoding ?? {};
    const pausedWhileSmallFlows = async (paused: string[]) => {
      let before = encodings();
      await expect
        .poll(
          () => {
            const now = encodings();
            const was = before;
            before = now;
            return { small: (now.q ?? 0) - (was.q ?? 0), paused: paused.map((rid) => (now[rid] ?? 0) - (was[rid] ?? 0)) };
          },
          { timeout: SCREEN_TIMEOUT_MS, interval: 1_000 },
        )
        .toSatisfy(({ small, paused: grown }) => small >= 20 && grown.every((n: number) => n === 0));
    };
    await until('the small layer alone wanted', () => camera()?.wanted_qualities, (wanted) => JSON.stringify(wanted) === '[0]');
    await pausedWhileSmallFlows(['h', 'f']);

    // Full screen, her tile needs the largest layer: it is encoded again and reaches her.
    await ayse.page.getByRole('button', { name: /^Tam Ekran/ }).click();
    await expect.poll(tile, { timeout: SCREEN_TIMEOUT_MS }).toSatisfy(({ received }) => received === 720);
    expect(camera()?.wanted_qualities).toContain(2);
    await ayse.page.evaluate(() => document.exitFullscreen());
    await expect.poll(tile, { timeout: SCREEN_TIMEOUT_MS }).toSatisfy(({ received }) => received < 720);
    await until('the small layer alone wanted again', () => camera()?.wanted_qualities, (wanted) => JSON.stringify(wanted) === '[0]');

    // Once she leaves, nobody wants any of it.
    await ayse.page.click('[data-action="disconnect-voice"]');
    await until('no layer wanted', () => camera()?.wanted_qualities, (wanted) => wanted?.length === 0);
    await app.devtools.click('[data-part="voice-room"] [data-action="camera"]');
    await until('the camera gone', () => camera(), (track) => track === undefined);
  });
});
