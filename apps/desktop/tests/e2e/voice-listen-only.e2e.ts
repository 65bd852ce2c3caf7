import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { AppPage } from './harness';
import { eventually, openSignedIn, textsOf } from './shellSupport';
import { LISTEN_TO_PLAYBACK, PLAYED_LEVEL, startVoiceJourney, unexpectedConsoleErrors, until, type VoiceJourney } from './voiceSupport';

// A member whose machine has no microphone (the page's fake microphone taken away; a Bluetooth
// headset in hands-free mode is its only audio device) joins a voice channel from the sidebar: they
// stay in the room, hear the other member, are seen muted and told so once; an unmute without a
// microphone keeps them muted, and one with a microphone plugged in opens it. The dock's Bluetooth
// warning reads well in every theme.

const LISTEN_ONLY = 'Mikrofon bulunamadı; odaya yalnızca dinleyici olarak katıldın.';
const STILL_MUTED = 'Mikrofon açılamadı; susturulmuş olarak kalıyorsun.';
const HEADSET = 'WH-1000 (Hands-Free AG Audio)';

/** Runs in the page before its scripts: no microphone until the test plugs one in. */
function takeMicrophoneAway(headset: string) {
  const devices = navigator.mediaDevices;
  const getUserMedia = devices.getUserMedia.bind(devices);
  const enumerate = devices.enumerateDevices.bind(devices);
  const page = window as unknown as { __microphonePlugged: boolean };
  page.__microphonePlugged = false;
  devices.getUserMedia = (constraints) =>
    constraints?.audio && !page.__microphonePlugged ? Promise.reject(new DOMException('Requested device not found', 'NotFoundError')) : getUserMedia(constraints);
  devices.enumerateDevices = async () => {
    const listed = (await enumerate()).filter((d) => page.__microphonePlugged || d.kind !== 'audioinput');
    const bluetooth = { deviceId: 'bt-hf', groupId: 'bt', kind: 'audiooutput', label: headset, toJSON: () => ({}) } as MediaDeviceInfo;
    return [...listed, bluetooth];
  };
}

/** WCAG contrast of an element's text against what is painted behind it, in each theme. */
const contrastByTheme = (app: AppPage, selector: string, themes: string[]) =>
  app.page.evaluate(
    ([sel, names]) => {
      const pixel = (paint: (g: CanvasRenderingContext2D) => void) => {
        const canvas = document.createElement('canvas');
        canvas.width = canvas.height = 1;
        const g = canvas.getContext('2d') as CanvasRenderingContext2D;
        paint(g);
        return [...g.getImageData(0, 0, 1, 1).data];
      };
      const fill = (color: string) => (g: CanvasRenderingContext2D) => {
        g.fillStyle = color;
        g.fillRect(0, 0, 1, 1);
      };
      const luminance = (rgb: number[]) => {
        const [r, g, b] = rgb.map((v) => {
          const c = v / 255;
          return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
      };
      const element = document.querySelector(sel) as HTMLElement;
      const root = document.documentElement;
      const before = root.getAttribute('data-theme');
      const result: Record<string, number> = {};
      for (const theme of names) {
        root.setAttribute('data-theme', theme);
        // Backgrounds from the first opaque ancestor inwards, painted over each other.
        const layers: string[] = [];
        for (let node: HTMLElement | null = element; node; node = node.parentElement) {
          const background = getComputedStyle(node).backgroundColor;
          layers.unshift(background);
          if (pixel(fill(background))[3] === 255) break;
        }
        const paintLayers = (g: CanvasRenderingContext2D) => {
          g.fillStyle = '#fff';
          g.fillRect(0, 0, 1, 1);
          for (const layer of layers) fill(layer)(g);
        };
        const back = pixel(paintLayers).slice(0, 3);
        const text = pixel((g) => {
          paintLayers(g);
          fill(getComputedStyle(element).color)(g);
        }).slice(0, 3);
        const [light, dark] = [luminance(back), luminance(text)].sort((a, b) => b - a);
        result[theme] = Math.round(((light + 0.05) / (dark + 0.05)) * 100) / 100;
      }
      if (before) root.setAttribute('data-theme', before);
      return result;
    },
    [selector, themes] as const,
  );

describe('a voice channel joined without a microphone', () => {
  let journey: VoiceJourney;
  let demo: AppPage & { userId: string };
  let ayse: AppPage & { userId: string };
  let channelId = '';

  const room = () => journey.media.control.rooms().find((r) => r.name === `channel:${channelId}`);
  const participant = (id: string) => room()?.participants.find((p) => p.identity === id);
  const muteTitle = () => demo.page.getAttribute('[data-part="own-bar"] [data-action="mute"]', 'title');

  async function joinFromSidebar(app: AppPage, serverId: string) {
    await app.page.click(`[data-part="rail"] [data-server-id="${serverId}"]`);
    await app.page.click(`[data-part="voice-channels"] [data-channel-id="${channelId}"]`);
    await app.page.waitForSelector('[data-part="voice-room"]');
  }

  beforeAll(async () => {
    journey = await startVoiceJourney();
    const auth = { headers: { Authorization: `Bearer ${journey.service.control.issueTokens('demo').access_token}` } };
    const servers = (await (await fetch(`${journey.service.url}/api/v1/servers`, auth)).json()) as { id: string; name: string }[];
    const serverId = servers.find((s) => s.name === 'Valorant TR')?.id ?? '';
    const detail = (await (await fetch(`${journey.service.url}/api/v1/servers/${serverId}`, auth)).json()) as { channels: { id: string; kind: string }[] };
    channelId = detail.channels.find((c) => c.kind === 'voice')?.id ?? '';
    demo = await openSignedIn(journey, { user: 'demo' });
    await demo.context.addInitScript(takeMicrophoneAway, HEADSET);
    await demo.context.addInitScript(LISTEN_TO_PLAYBACK);
    await demo.page.reload();
    await demo.page.waitForSelector('[data-screen="signed-in"]');
    ayse = await openSignedIn(journey, { user: 'ayse' });
    await joinFromSidebar(ayse, serverId);
    await joinFromSidebar(demo, serverId);
  });

  afterAll(async () => {
    await journey?.close();
  });

  it('keeps the user in the room, listening and seen muted, and says so once', async () => {
    await eventually(() => textsOf(demo.page, '[data-part="toast"]')).toEqual([LISTEN_ONLY]);
    expect(await muteTitle()).toBe('Mikrofonu Aç');
    await until('both in the media room', () => room()?.participants.map((p) => p.identity) ?? [], (ids) => ids.includes(demo.userId) && ids.includes(ayse.userId));
    expect(participant(demo.userId)?.tracks.filter((t) => t.kind === 'audio')).toEqual([]);
    // The channel learns of the join as muted.
    const states = (journey.service.control.frames({ user: demo.userId }) as { frame: { type: string; muted?: boolean } }[]).filter((f) => f.frame.type === 'voice.state');
    expect(states.map((f) => f.frame.muted)).toEqual([true]);
    // The other member's voice is forwarded to the listener and played.
    await until('ayse forwarded to demo', () => participant(demo.userId)?.subscriptions.find((s) => s.from === ayse.userId && s.kind === 'audio')?.packets_out ?? 0, (n) => n > 50);
    await until('ayse heard by demo', () => demo.page.evaluate<number>(PLAYED_LEVEL), (level) => level > 0.02, 20_000);
  });

  it('an unmute without a microphone stays muted; with one plugged in it opens it', async () => {
    await demo.page.click('[data-part="own-bar"] [data-action="mute"]');
    await eventually(() => textsOf(demo.page, '[data-part="toast"]')).toEqual([STILL_MUTED]);
    await eventually(muteTitle).toBe('Mikrofonu Aç');

    await demo.page.evaluate(() => ((window as unknown as { __microphonePlugged: boolean }).__microphonePlugged = true));
    await demo.page.click('[data-part="own-bar"] [data-action="mute"]');
    await eventually(muteTitle).toBe('Mikrofonu Sustur');
    await until('demo publishing a voice', () => participant(demo.userId)?.tracks.find((t) => t.kind === 'audio')?.packets_in ?? 0, (n) => n > 20);
  });

  it('the Bluetooth hands-free warning reads at 4.5:1 or better in every theme', async () => {
    await eventually(() => textsOf(demo.page, '[data-part="bluetooth-warning"]')).toEqual([expect.stringContaining(HEADSET)]);
    const contrast = await contrastByTheme(demo, '[data-part="bluetooth-warning"]', ['cloud', 'sky', 'lavender', 'sand', 'twilight']);
    expect(Object.entries(contrast).filter(([, ratio]) => ratio < 4.5)).toEqual([]);
    expect(unexpectedConsoleErrors(demo)).toEqual([]);
    expect(demo.pageErrors).toEqual([]);
  });
});
