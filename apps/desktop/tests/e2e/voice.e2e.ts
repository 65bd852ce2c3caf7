import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { AppPage } from './harness';
import { eventually, openSignedIn, shoot, textsOf } from './shellSupport';
import { startVoiceJourney, unexpectedConsoleErrors, until, type VoiceJourney } from './voiceSupport';

// Two signed-in users in one voice channel of the media server, through the app's own sidebar and
// dock; then calls between them from the conversation header: answered (with camera, screen and room
// activities), declined, and left unanswered.

describe('voice channels and calls in the app', () => {
  let journey: VoiceJourney;
  let demo: AppPage & { userId: string };
  let ayse: AppPage & { userId: string };
  let serverId = '';
  let channelId = '';

  const openServer = async (app: AppPage) => {
    await app.page.click(`[data-part="rail"] [data-server-id="${serverId}"]`);
    await app.page.waitForSelector(`[data-part="voice-channels"] [data-channel-id="${channelId}"]`);
  };
  const room = () => journey.media.control.rooms().find((r) => r.name === `channel:${channelId}`);

  beforeAll(async () => {
    journey = await startVoiceJourney();
    const demoTokens = journey.service.control.issueTokens('demo');
    const servers = (await (await fetch(`${journey.service.url}/api/v1/servers`, { headers: { Authorization: `Bearer ${demoTokens.access_token}` } })).json()) as { id: string; name: string }[];
    serverId = servers.find((s) => s.name === 'Valorant TR')?.id ?? '';
    const detail = (await (await fetch(`${journey.service.url}/api/v1/servers/${serverId}`, { headers: { Authorization: `Bearer ${demoTokens.access_token}` } })).json()) as {
      channels: { id: string; kind: string; name: string }[];
    };
    channelId = detail.channels.find((c) => c.kind === 'voice')?.id ?? '';
    demo = await openSignedIn(journey, { user: 'demo' });
    ayse = await openSignedIn(journey, { user: 'ayse' });
  });

  afterAll(async () => {
    await journey?.close();
  });

  it('joining from the sidebar connects the dock; the other member is heard and seen speaking', async () => {
    for (const app of [demo, ayse]) {
      await openServer(app);
      await app.page.click(`[data-part="voice-channels"] [data-channel-id="${channelId}"]`);
      await app.page.waitForSelector('[data-part="voice-room"]');
    }
    await eventually(() => textsOf(demo.page, '[data-part="room-label"]')).toEqual(['Genel Ses']);
    await until('both in the media room', () => room()?.participants.map((p) => p.identity).sort() ?? [], (ids) => ids.length === 2);
    const ayseTrack = () => room()?.participants.find((p) => p.identity === ayse.userId)?.tracks.find((t) => t.kind === 'audio')?.packets_in ?? 0;
    await until('audio from ayse', ayseTrack, (n) => n > 50);
    await demo.page.click('[data-action="volumes"]');
    await eventually(() => textsOf(demo.page, '[data-action="volumes"]')).toEqual(['Ses (1)']);
    // The name turns green and bold while the member speaks.
    await demo.page.waitForSelector(`[data-part="volumes"] [data-member="${ayse.userId}"] .text-live`, { timeout: 15_000 });
    await shoot(demo.page, 'voice-dock-volumes');
    // The service heard of both joins: the channel lists both participants.
    for (const id of [demo.userId, ayse.userId]) await demo.page.waitForSelector(`[data-part="voice-participants"] [data-user-id="${id}"]`);
  });

  it('muting from the own bar reaches the room and the channel', async () => {
    await ayse.page.click('[data-part="own-bar"] [data-action="mute"]');
    await until('ayse muted at the media server', () => room()?.participants.find((p) => p.identity === ayse.userId)?.tracks.find((t) => t.kind === 'audio')?.muted, (m) => m === true);
    // The channel hears of it over the gateway once the room has: wait for the second state at the service.
    const states = () => (journey.service.control.frames({ user: ayse.userId }) as { frame: { type: string; muted?: boolean } }[]).filter((f) => f.frame.type === 'voice.state');
    const sent = await until('the muted state at the service', states, (frames) => frames.length >= 2);
    expect(sent.map((f) => f.frame.muted)).toEqual([false, true]);
    await ayse.page.click('[data-part="own-bar"] [data-action="mute"]');
  });

  it('a soundboard pad is sent to the own room only', async () => {
    await demo.page.click('[data-action="soundboard"]');
    await shoot(demo.page, 'voice-dock-soundboard');
    await demo.page.click('[data-pad="gg"]');
    // The pad goes out over the gateway after the click's turn: wait for its frame, then check it is the only one.
    const collabFrames = () =>
      (journey.service.control.frames({ user: demo.userId }) as { frame: { type: string; room_id?: string; payload?: unknown } }[]).filter((f) => f.frame.type === 'room.collab');
    const sent = await until('the pad at the service', collabFrames, (frames) => frames.length > 0);
    expect(sent.map((f) => [f.frame.room_id, f.frame.payload])).toEqual([[channelId, { pad: 'gg' }]]);
  });

  it('disconnecting from the dock by keyboard leaves the room, tells the channel, and the focus lands on the channel', async () => {
    await demo.page.focus('[data-action="disconnect-voice"]');
    await demo.page.keyboard.press('Enter');
    await demo.page.waitForSelector('[data-part="voice-room"]', { state: 'detached' });
    await eventually(() => demo.page.evaluate(() => (document.activeElement as HTMLElement | null)?.dataset.channelId)).toBe(channelId);
    await until('demo gone from the media room', () => room()?.participants.map((p) => p.identity) ?? [], (ids) => !ids.includes(demo.userId));
    // The channel is told over the gateway after the room is left: wait for that state at the service.
    const states = () => (journey.service.control.frames({ user: demo.userId }) as { frame: { type: string; leave?: boolean } }[]).filter((f) => f.frame.type === 'voice.state');
    await until('the leaving state at the service', () => states().at(-1)?.frame.leave, (leave) => leave === true);
    await ayse.page.click('[data-action="disconnect-voice"]');
  });

  it('a room taken over by the same account on another device, or a removal, ends the dock with the reason', async () => {
    const toastTexts = (app: AppPage) => textsOf(app.page, '[data-part="toast"]');
    await openServer(demo);
    await demo.page.click(`[data-part="voice-channels"] [data-channel-id="${channelId}"]`);
    await demo.page.waitForSelector('[data-part="voice-room"]');
    const elsewhere = await openSignedIn(journey, { user: 'demo' });
    try {
      await openServer(elsewhere);
      await elsewhere.page.click(`[data-part="voice-channels"] [data-channel-id="${channelId}"]`);
      await elsewhere.page.waitForSelector('[data-part="voice-room"]');
      await demo.page.waitForSelector('[data-part="voice-room"]', { state: 'detached' });
      await eventually(() => toastTexts(demo)).toEqual(['Bu ses odasına başka bir cihazdan katıldın; buradaki bağlantı kapandı.']);
      expect(await demo.page.getAttribute('[data-part="toast"]', 'data-kind')).toBe('error');
      // Nor does the channel stay marked as the one this page is in.
      expect(await demo.page.getAttribute(`[data-part="voice-channels"] [data-channel-id="${channelId}"]`, 'class')).not.toContain('bg-live-soft');
      await shoot(demo.page, 'voice-dock-taken-elsewhere');

      expect(journey.media.control.kick(demo.userId, `channel:${channelId}`)).toBe(1);
      await elsewhere.page.waitForSelector('[data-part="voice-room"]', { state: 'detached' });
      await eventually(() => toastTexts(elsewhere)).toEqual(['Ses odasından çıkarıldın.']);
      expect(unexpectedConsoleErrors(elsewhere)).toEqual([]);
    } finally {
      await elsewhere.close();
    }
  });

  const callSignals = (app: AppPage & { userId: string }) =>
    (journey.service.control.frames({ user: app.userId }) as { frame: { type: string; action?: string } }[]).filter((f) => f.frame.type === 'call.signal').map((f) => f.frame.action);

  async function openDm(app: AppPage, conversationId: string) {
    await app.page.click('[data-part="rail-home"]');
    await app.page.click(`[data-part="conversation-list"] [data-conversation-id="${conversationId}"]`);
    await app.page.waitForSelector(`[data-part="conversation"][data-conversation-id="${conversationId}"]`);
  }

  async function dmWithAyse(): Promise<string> {
    const conversations = (await (
      await fetch(`${journey.service.url}/api/v1/conversations`, { headers: { Authorization: `Bearer ${journey.service.control.issueTokens('demo').access_token}` } })
    ).json()) as { id: string; kind: string; members?: { user_id: string }[] }[];
    const dm = conversations.find((c) => c.kind === 'dm' && c.members?.some((m) => m.user_id === ayse.userId));
    if (!dm) throw new Error('no direct conversation with ayse');
    return dm.id;
  }

  it('a call rings at the other member, is answered, and both are in the call room', async () => {
    const dm = await dmWithAyse();
    await openDm(demo, dm);
    await demo.page.click('button[aria-label="Sesli Ara"]');
    await demo.page.waitForSelector('[data-part="outgoing-call"]');
    await ayse.page.waitForSelector('[data-part="incoming-call"]');
    await eventually(() => textsOf(ayse.page, '[data-part="caller-name"]')).toEqual(['Demo Oyuncu']);
    await shoot(demo.page, 'outgoing-call');
    await shoot(ayse.page, 'incoming-call');
    // Every toast the caller is shown from here on; one still up from before (a toast stays 4 s) is not.
    await demo.page.evaluate(() => {
      const seen: string[] = [];
      const toast = () => document.querySelector('[data-part="toast"]')?.textContent?.trim() ?? '';
      let earlier: string | null = toast() || null;
      (window as unknown as { __toasts: string[] }).__toasts = seen;
      new MutationObserver(() => {
        const text = toast();
        if (text !== earlier) earlier = null;
        if (text && earlier === null && text !== seen.at(-1)) seen.push(text);
      }).observe(document.body, { subtree: true, childList: true, characterData: true });
    });
    await ayse.page.click('[data-action="answer-call"]');
    await demo.page.waitForSelector('[data-part="outgoing-call"]', { state: 'detached' });
    await until('both in the call room', () => journey.media.control.rooms().find((r) => r.name === `dm:${dm}`)?.participants.map((p) => p.identity).sort() ?? [], (ids) => ids.length === 2);
    expect(callSignals(demo)).toEqual(['ring']);
    expect(callSignals(ayse)).toEqual(['accept']);
    // The caller is told who answered, once, though the callee also shows up in the room.
    await eventually(() => demo.page.evaluate(() => (window as unknown as { __toasts: string[] }).__toasts)).toEqual(['🔔 Ayşe Kaya aramayı yanıtladı!']);
    // The caller's room has taken the callee in: what could have told it a second time has happened.
    await eventually(() => textsOf(demo.page, '[data-action="volumes"]')).toEqual(['Ses (1)']);
    expect(await demo.page.evaluate(() => (window as unknown as { __toasts: string[] }).__toasts)).toEqual(['🔔 Ayşe Kaya aramayı yanıtladı!']);
    await ayse.page.waitForSelector(`[data-part="conversation"][data-conversation-id="${dm}"]`);
  });

  it('camera and screen-share tiles appear at the other member and go when stopped', async () => {
    await demo.page.click('[data-part="voice-room"] [data-action="camera"]');
    await ayse.page.waitForSelector(`[data-part="stream-tile"][data-identity="${demo.userId}"]`);
    // The small tile gets the camera's small layer, not its 720 lines.
    const tile = () =>
      ayse.page.evaluate(() => {
        const video = document.querySelector<HTMLVideoElement>('[data-part="stream-tile"] video');
        return { received: video?.videoHeight ?? 0, shown: video?.clientHeight ?? 0 };
      });
    await eventually(tile).toSatisfy(({ received, shown }) => received >= shown && received < 720);
    await demo.page.click('[data-part="voice-room"] [data-action="camera"]');
    await ayse.page.waitForSelector(`[data-part="stream-tile"][data-identity="${demo.userId}"]`, { state: 'detached' });

    await demo.page.click('[data-action="screen"]');
    await shoot(demo.page, 'voice-dock-quality');
    await demo.page.click('[data-part="quality"] [data-height="1080"]');
    await eventually(() => textsOf(demo.page, '[data-action="screen"]')).toEqual(['1080p60']);
    await ayse.page.waitForSelector(`[data-part="stream-tile"][data-identity="${demo.userId}"]`);
    await eventually(() => textsOf(ayse.page, '[data-part="stream-tile"] figcaption')).toEqual(['Demo Oyuncu • Canlı Ekran']);
    await shoot(ayse.page, 'stream-tile');
    await demo.page.click('[data-action="screen"]');
    await ayse.page.waitForSelector(`[data-part="stream-tile"][data-identity="${demo.userId}"]`, { state: 'detached' });
  });

  it('a watch-together link and a whiteboard stroke reach the other member', async () => {
    for (const app of [demo, ayse]) {
      await app.page.click('button[title="Birlikte İzle, Taktik Tahtası, Radyo & Mini Oyunlar"]');
      await app.page.waitForSelector('[data-part="room-activities"]');
    }
    await demo.page.fill('[data-part="watch-link"]', 'https://youtu.be/dQw4w9WgXcQ');
    await demo.page.click('[data-part="room-activities"] button[type="submit"]');
    await eventually(() => ayse.page.getAttribute('[data-part="watch-player"]', 'src')).toContain('/embed/dQw4w9WgXcQ?');
    await shoot(ayse.page, 'room-activities');

    for (const app of [demo, ayse]) await app.page.click('[data-part="room-activities"] [data-tab="whiteboard"]');
    const board = await demo.page.locator('[data-part="tactics-board"]').boundingBox();
    if (!board) throw new Error('no board');
    await demo.page.mouse.move(board.x + 40, board.y + 40);
    await demo.page.mouse.down();
    await demo.page.mouse.move(board.x + 200, board.y + 120, { steps: 8 });
    await demo.page.mouse.up();
    const inked = () =>
      ayse.page.evaluate(() => {
        const canvas = document.querySelector<HTMLCanvasElement>('[data-part="tactics-board"]');
        const data = canvas?.getContext('2d')?.getImageData(0, 0, canvas.width, canvas.height).data ?? [];
        let painted = 0;
        for (let i = 3; i < data.length; i += 4) if (data[i] > 0) painted += 1;
        return painted;
      });
    await eventually(inked).toBeGreaterThan(100);
    for (const app of [demo, ayse]) {
      await app.page.click('[data-action="disconnect-voice"]');
      await app.page.waitForSelector('[data-part="voice-room"]', { state: 'detached' });
    }
  });

  it('a declined call closes at the caller with a note; nothing in the pages went wrong', async () => {
    await demo.page.click('button[aria-label="Sesli Ara"]');
    await ayse.page.waitForSelector('[data-part="incoming-call"]');
    await ayse.page.click('[data-action="decline-call"]');
    await demo.page.waitForSelector('[data-part="outgoing-call"]', { state: 'detached' });
    await eventually(() => textsOf(demo.page, '[data-part="toast"]')).toEqual(['Çağrı reddedildi veya karşı taraf meşgul.']);
    expect(callSignals(ayse).at(-1)).toBe('decline');
    await demo.page.click('[data-action="disconnect-voice"]');
    expect(unexpectedConsoleErrors(demo)).toEqual([]);
    expect(unexpectedConsoleErrors(ayse)).toEqual([]);
    expect(demo.pageErrors).toEqual([]);
  });

  it('a call nobody answers is cancelled after 30 s at both ends; the caller stays in the room', async () => {
    await demo.page.click('button[aria-label="Sesli Ara"]');
    await ayse.page.waitForSelector('[data-part="incoming-call"]');
    await demo.page.waitForSelector('[data-part="outgoing-call"]', { state: 'detached', timeout: 40_000 });
    await ayse.page.waitForSelector('[data-part="incoming-call"]', { state: 'detached', timeout: 10_000 });
    expect(callSignals(demo).slice(-2)).toEqual(['ring', 'cancel']);
    expect(await demo.page.locator('[data-part="voice-room"]').count()).toBe(1);
    await demo.page.click('[data-action="disconnect-voice"]');
  }, 60_000);
});
