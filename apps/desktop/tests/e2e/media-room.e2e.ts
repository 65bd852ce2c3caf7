import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { TokenMeta } from '../../src/api/records';
import type { MediaProbe } from './probes/mediaProbe';
import type { AppPage } from './harness';
import { mediaProbeMounts, startVoiceJourney, unexpectedConsoleErrors, until, type VoiceJourney } from './voiceSupport';

// The media-room engine in two Chromium pages joined to one room of the media server: what one page's
// fake microphone says is measured in what the other page plays.

type Win = { __mediaProbe: MediaProbe };

/** Heard levels: speech at 100 % reads about 0.2 here, silence below 0.01. */
const SILENT = 0.01;
const AUDIBLE = 0.04;

describe('media room engine on the media server', () => {
  let journey: VoiceJourney;
  let speaker: AppPage;
  let listener: AppPage;
  let speakerToken: TokenMeta;
  let listenerToken: TokenMeta;
  let speakerId = '';
  let roomName = '';

  async function tokenFor(user: string, channelId: string): Promise<TokenMeta> {
    const { access_token } = journey.service.control.issueTokens(user);
    const res = await fetch(`${journey.service.url}/api/v1/rtc/channels/${channelId}/token`, { method: 'POST', headers: { Authorization: `Bearer ${access_token}` } });
    return (await res.json()) as TokenMeta;
  }

  // A change reaches the meter through a media stream a moment later, so each reading starts after a pause.
  const heard = async (page: AppPage, windowMs = 1200) => {
    await new Promise((resolve) => setTimeout(resolve, 400));
    return page.page.evaluate((ms) => (window as unknown as Win).__mediaProbe.heardLevel(ms), windowMs);
  };
  const snapshot = (page: AppPage) => page.page.evaluate(() => (window as unknown as Win).__mediaProbe.snapshot());
  const joinRoom = (page: AppPage, token: TokenMeta, options: { pttMode: boolean; muted?: boolean }) =>
    page.page.evaluate(([t, o]) => (window as unknown as Win).__mediaProbe.join(t, o), [token, options] as const);
  const speakerPackets = () =>
    journey.media.control.rooms().find((r) => r.name === roomName)?.participants.find((p) => p.identity === speakerId)?.tracks.find((t) => t.kind === 'audio')?.packets_in ?? 0;

  beforeAll(async () => {
    journey = await startVoiceJourney({ mounts: await mediaProbeMounts() });
    const seeded = journey.service.control.seed({
      servers: [{ name: 'Ses Testi', owner: 'demo', members: ['ayse'], channels: [{ name: 'Oda', kind: 'voice' }] }],
    }) as unknown as { servers?: { id: string }[] };
    void seeded;
    const demo = journey.service.control.issueTokens('demo');
    speakerId = demo.user.id;
    const servers = (await (await fetch(`${journey.service.url}/api/v1/servers`, { headers: { Authorization: `Bearer ${demo.access_token}` } })).json()) as { id: string; name: string }[];
    const server = servers.find((s) => s.name === 'Ses Testi');
    const detail = (await (await fetch(`${journey.service.url}/api/v1/servers/${server?.id}`, { headers: { Authorization: `Bearer ${demo.access_token}` } })).json()) as {
      channels: { id: string; kind: string }[];
    };
    const channelId = detail.channels.find((c) => c.kind === 'voice')?.id ?? '';
    roomName = `channel:${channelId}`;
    speakerToken = await tokenFor('demo', channelId);
    listenerToken = await tokenFor('ayse', channelId);
    speaker = await journey.open({ path: '__probe/media.html' });
    listener = await journey.open({ path: '__probe/media.html' });
    for (const page of [speaker, listener]) await page.page.waitForFunction(() => '__mediaProbe' in window);
  });

  afterAll(async () => {
    for (const page of [speaker, listener]) await page?.page.evaluate(() => (window as unknown as Win).__mediaProbe.leave()).catch(() => undefined);
    await journey?.close();
  });

  it('the other participant hears the speaker: inbound RTP, a rising level and the speaking flag', async () => {
    await joinRoom(speaker, speakerToken, { pttMode: false });
    await joinRoom(listener, listenerToken, { pttMode: false });
    await until('packets from the speaker', speakerPackets, (n) => n > 50);
    await until('the speaker heard', () => heard(listener), (level) => level > AUDIBLE);
    const seen = await until('the speaker speaking', () => snapshot(listener), (s) => s.participants.some((p) => p.identity === speakerId && p.isSpeaking));
    expect(seen.participants).toEqual([expect.objectContaining({ identity: speakerId, name: 'Demo Oyuncu', volumePercent: 100 })]);
  });

  it('volume 0 silences, 200 % is louder than 100 %, deafening silences and undeafening restores', async () => {
    // Each volume read as what the page plays of the speaker against what arrives from her, at the
    // same moments, so a voice that is louder or quieter just then changes nothing.
    const at = async (percent: number) => {
      await listener.page.evaluate(([id, p]) => (window as unknown as Win).__mediaProbe.engine.setParticipantVolume(id, p), [speakerId, percent] as const);
      return until(`the speaker played at ${percent} %`, () => listener.page.evaluate((id) => (window as unknown as Win).__mediaProbe.playedToArriving(id, 600), speakerId), (ratio) => ratio !== null);
    };
    expect(await at(100)).toBeCloseTo(1, 2);
    expect(await at(200)).toBeCloseTo(2, 2);
    expect(await at(50)).toBeCloseTo(0.5, 2);
    await listener.page.evaluate((id) => (window as unknown as Win).__mediaProbe.engine.setParticipantVolume(id, 0), speakerId);
    await until('silence at volume 0', () => heard(listener), (level) => level < SILENT);
    await at(100);
    await listener.page.evaluate(() => (window as unknown as Win).__mediaProbe.engine.setDeafened(true));
    await until('silence while deafened', () => heard(listener), (level) => level < SILENT);
    await listener.page.evaluate(() => (window as unknown as Win).__mediaProbe.engine.setDeafened(false));
    await until('heard after undeafening', () => heard(listener), (level) => level > AUDIBLE);
  });

  it('muting stops the energy; push-to-talk opens the microphone only while held and never while muted', async () => {
    const engine = (code: string) => speaker.page.evaluate(`window.__mediaProbe.engine.${code}`);
    await engine('setMuted(true)');
    await until('silence after muting', () => heard(listener), (level) => level < SILENT);
    await engine('setPttMode(true)');
    await engine('setPttActive(true)');
    expect(await heard(listener, 1600)).toBeLessThan(SILENT);
    await engine('setMuted(false)');
    await until('the held key heard', () => heard(listener), (level) => level > AUDIBLE);
    await engine('setPttActive(false)');
    await until('silence after release', () => heard(listener), (level) => level < SILENT);
    await engine('setPttMode(false)');
    await until('the open microphone heard again', () => heard(listener), (level) => level > AUDIBLE);
  });

  it('camera and screen share tiles appear for the other participant and go when stopped', async () => {
    const on = await speaker.page.evaluate(() => (window as unknown as Win).__mediaProbe.engine.toggleCamera(true));
    expect(on).toBe(true);
    await until('the camera at the listener', () => snapshot(listener), (s) => s.cameras.some((c) => c.identity === speakerId && !c.isLocal));
    expect((await snapshot(speaker)).cameras).toEqual([{ identity: speakerId, isLocal: true }]);
    await speaker.page.evaluate(() => (window as unknown as Win).__mediaProbe.engine.toggleCamera(false));
    await until('the camera gone', () => snapshot(listener), (s) => s.cameras.length === 0);

    const share = await speaker.page.evaluate(() => (window as unknown as Win).__mediaProbe.engine.toggleScreenShare(true, { height: 2160, fps: 60, includeSystemAudio: false }));
    expect(share).toEqual({ active: true, resolutionLabel: '1080p60' });
    await until('the screen at the listener', () => snapshot(listener), (s) => s.screenShares.some((c) => c.identity === speakerId));
    await speaker.page.evaluate(() => (window as unknown as Win).__mediaProbe.engine.toggleScreenShare(false));
    await until('the screen gone', () => snapshot(listener), (s) => s.screenShares.length === 0);
    // The voice went on through all of it.
    expect(await heard(listener)).toBeGreaterThan(AUDIBLE);
  });

  it('data packets reach the room, or only the identities they name', async () => {
    await listener.page.evaluate(() => (window as unknown as Win).__mediaProbe.received());
    const listenerId = journey.media.control.rooms()[0]?.participants.find((p) => p.identity !== speakerId)?.identity ?? '';
    await speaker.page.evaluate(async (to) => {
      const probe = (window as unknown as Win).__mediaProbe;
      await probe.sendData('herkese');
      await probe.sendData('başkasına', ['usr_nobody']);
      await probe.sendData('sana', [to]);
    }, listenerId);
    await until('the packets at the listener', () => listener.page.evaluate(() => (window as unknown as Win).__mediaProbe.received()), (texts) => texts.length >= 2);
    expect(await listener.page.evaluate(() => (window as unknown as Win).__mediaProbe.received())).toEqual(['herkese', 'sana']);
  });

  it('a dropped signal socket resumes and the voice keeps flowing', async () => {
    expect(journey.media.control.dropSignal(speakerId)).toBe(1);
    await until('the speaker connected again', () => journey.media.control.rooms()[0]?.participants.find((p) => p.identity === speakerId)?.connected, (c) => c === true);
    expect((await snapshot(speaker)).disconnected).toBe(0);
    expect(await heard(listener)).toBeGreaterThan(AUDIBLE);
  });

  it('a join replaced by a leave is dropped and leaves nothing behind', async () => {
    const outcome = await listener.page.evaluate(async (token) => {
      const probe = (window as unknown as Win).__mediaProbe;
      const first = probe.join(token, { pttMode: false }).then(
        () => 'joined',
        (error: Error) => error.message,
      );
      await probe.leave();
      return first;
    }, listenerToken);
    expect(outcome).toBe('join superseded');
    await until('the listener gone from the room', () => journey.media.control.rooms()[0]?.participants.map((p) => p.identity), (ids) => !ids?.includes('') && ids?.length === 1);
    expect(unexpectedConsoleErrors(speaker)).toEqual([]);
    expect(unexpectedConsoleErrors(listener)).toEqual([]);
  });
});
