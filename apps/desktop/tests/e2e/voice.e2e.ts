import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { AppPage } from './harness';
import { eventually, openSignedIn, shoot, textsOf } from './shellSupport';
import { startVoiceJourney, unexpectedConsoleErrors, until, type VoiceJourney } from './voiceSupport';

// Two signed-in users in one voice channel of the media server, through the app's own sidebar and
// dock; a call rung over the gateway, answered and declined from the incoming-call dialog.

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
    await eventually(() => demo.page.locator(`[data-channel-id="${channelId}"] ~ [data-part="voice-participants"] li, [data-part="voice-participants"] [data-user-id]`).count()).toBeGreaterThanOrEqual(2);
  });

  it('muting from the own bar reaches the room and the channel', async () => {
    await ayse.page.click('[data-part="own-bar"] [data-action="mute"]');
    await until('ayse muted at the media server', () => room()?.participants.find((p) => p.identity === ayse.userId)?.tracks.find((t) => t.kind === 'audio')?.muted, (m) => m === true);
    const frames = journey.service.control.frames({ user: ayse.userId }) as { frame: { type: string; muted?: boolean } }[];
    expect(frames.filter((f) => f.frame.type === 'voice.state').map((f) => f.frame.muted)).toEqual([false, true]);
    await ayse.page.click('[data-part="own-bar"] [data-action="mute"]');
  });

  it('a soundboard pad is sent to the own room only', async () => {
    await demo.page.click('[data-action="soundboard"]');
    await shoot(demo.page, 'voice-dock-soundboard');
    await demo.page.click('[data-pad="gg"]');
    const sent = (journey.service.control.frames({ user: demo.userId }) as { frame: { type: string; room_id?: string; payload?: unknown } }[]).filter((f) => f.frame.type === 'room.collab');
    expect(sent.map((f) => [f.frame.room_id, f.frame.payload])).toEqual([[channelId, { pad: 'gg' }]]);
  });

  it('disconnecting from the dock leaves the room and tells the channel', async () => {
    await demo.page.click('[data-action="disconnect-voice"]');
    await demo.page.waitForSelector('[data-part="voice-room"]', { state: 'detached' });
    await until('demo gone from the media room', () => room()?.participants.map((p) => p.identity) ?? [], (ids) => !ids.includes(demo.userId));
    const frames = journey.service.control.frames({ user: demo.userId }) as { frame: { type: string; leave?: boolean } }[];
    expect(frames.filter((f) => f.frame.type === 'voice.state').at(-1)?.frame.leave).toBe(true);
    await ayse.page.click('[data-action="disconnect-voice"]');
  });

  it('an incoming call rings in a dialog; answering joins the call room and accepts only then', async () => {
    const conversations = (await (await fetch(`${journey.service.url}/api/v1/conversations`, { headers: { Authorization: `Bearer ${journey.service.control.issueTokens('demo').access_token}` } })).json()) as {
      id: string;
      kind: string;
      members?: { user_id: string }[];
    }[];
    const dm = conversations.find((c) => c.kind === 'dm' && c.members?.some((m) => m.user_id === ayse.userId));
    expect(dm).toBeDefined();
    journey.service.control.push('demo', { type: 'call.signal', action: 'ring', conversation_id: dm!.id, caller_id: ayse.userId, caller_name: 'Ayşe', caller_avatar: null, video: false });
    await demo.page.waitForSelector('[data-part="incoming-call"]');
    await eventually(() => textsOf(demo.page, '[data-part="caller-name"]')).toEqual(['Ayşe']);
    await shoot(demo.page, 'incoming-call');
    await demo.page.click('[data-action="answer-call"]');
    await demo.page.waitForSelector('[data-part="voice-room"]');
    await until('demo in the call room', () => journey.media.control.rooms().find((r) => r.name === `dm:${dm!.id}`)?.participants.map((p) => p.identity) ?? [], (ids) => ids.includes(demo.userId));
    const signals = (journey.service.control.frames({ user: demo.userId }) as { frame: { type: string; action?: string } }[]).filter((f) => f.frame.type === 'call.signal');
    expect(signals.map((f) => f.frame.action)).toEqual(['accept']);
    await eventually(() => textsOf(demo.page, '[data-part="room-label"]')).toEqual(['Ayşe']);
    await demo.page.click('[data-action="disconnect-voice"]');
  });

  it('declining sends decline and closes the dialog; nothing in the pages went wrong', async () => {
    journey.service.control.push('demo', { type: 'call.signal', action: 'ring', conversation_id: 'conv-x', caller_id: ayse.userId, caller_name: 'Ayşe', caller_avatar: null, video: true });
    await demo.page.waitForSelector('[data-part="incoming-call"]');
    await demo.page.click('[data-action="decline-call"]');
    await demo.page.waitForSelector('[data-part="incoming-call"]', { state: 'detached' });
    const signals = (journey.service.control.frames({ user: demo.userId }) as { frame: { type: string; action?: string } }[]).filter((f) => f.frame.type === 'call.signal');
    expect(signals.map((f) => f.frame.action)).toEqual(['accept', 'decline']);
    expect(unexpectedConsoleErrors(demo)).toEqual([]);
    expect(unexpectedConsoleErrors(ayse)).toEqual([]);
    expect(demo.pageErrors).toEqual([]);
  });
});
