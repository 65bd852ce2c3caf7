// The states the benchmarks put both apps in, each reached the way a user would reach it (or, for
// the media check, by the page's own media facilities), with the services they need.

import { DEMO_PASSWORD, DEMO_USERNAME, startFakeService } from '../../../tests/fake-service/index.mjs';
import { startMediaServer } from '../../../tests/media-server/index.mjs';
import { painted, pointAtService, signIn } from './apps.mjs';
import { sleep } from './devtools.mjs';

const LARGE_CONVERSATION = 'Takım 1';
const LARGE_SERVER = 'Klan 1';
// The media server's echo participant, which plays every voice back.
const ECHO_NAME = 'Yankı';

/** The fake service on the large seed, with the media server its room tokens name (an echo participant in the server's voice room). */
export async function startServices() {
  // Ids are handed out in order, so a second service on the same seed has the same ones: a first
  // one names the voice channel that the echo participant must sit in.
  const probe = await startFakeService({ port: 0, seed: 'large' });
  const headers = { Authorization: `Bearer ${probe.control.issueTokens(DEMO_USERNAME).access_token}` };
  const servers = await (await fetch(`${probe.url}/api/v1/servers`, { headers })).json();
  const server = servers.find((s) => s.name === LARGE_SERVER);
  const detail = server ? await (await fetch(`${probe.url}/api/v1/servers/${server.id}`, { headers })).json() : null;
  await probe.close();
  const voiceChannel = detail?.channels?.find((c) => c.kind === 'voice');
  const media = await startMediaServer({ echo: voiceChannel ? { room: `channel:${voiceChannel.id}` } : undefined });
  const service = await startFakeService({ port: 0, seed: 'large', media: { url: media.url, secret: media.secret } });
  return {
    service,
    media,
    serverId: server?.id ?? null,
    voiceChannelId: voiceChannel?.id ?? null,
    async close() {
      await service.close();
      await media.close();
    },
  };
}

/** Microphone and camera opened, two seconds recorded, three seconds sent over a peer connection, then everything closed. */
const MEDIA_CHECK = `(async () => {
  const wait = (ms) => new Promise((r) => setTimeout(r, ms));
  const stream = await navigator.mediaDevices.getUserMedia({ audio: true, video: true });
  const recorder = new MediaRecorder(new MediaStream(stream.getAudioTracks()), { mimeType: 'audio/webm;codecs=opus' });
  const recorded = new Promise((r) => (recorder.onstop = r));
  recorder.start(250);
  await wait(2000);
  recorder.stop();
  await recorded;
  const a = new RTCPeerConnection();
  const b = new RTCPeerConnection();
  a.onicecandidate = (e) => e.candidate && b.addIceCandidate(e.candidate);
  b.onicecandidate = (e) => e.candidate && a.addIceCandidate(e.candidate);
  for (const track of stream.getTracks()) a.addTrack(track, stream);
  const connected = new Promise((r) => (b.oniceconnectionstatechange = () => b.iceConnectionState === 'connected' && r()));
  await a.setLocalDescription(await a.createOffer());
  await b.setRemoteDescription(a.localDescription);
  await b.setLocalDescription(await b.createAnswer());
  await a.setRemoteDescription(b.localDescription);
  await Promise.race([connected, wait(5000)]);
  await wait(3000);
  a.close();
  b.close();
  for (const track of stream.getTracks()) track.stop();
  return true;
})()`;

export async function signInScreen(app) {
  await app.page.settledEvaluate(painted('auth'));
}

export async function afterMediaCheck(app) {
  await app.page.settledEvaluate(painted('auth'));
  await app.page.evaluate(MEDIA_CHECK);
}

/**
 * Signed in on the large account, on a service that has forgotten every earlier app: an app that was
 * ended in a voice channel would otherwise still count as sitting in it.
 */
async function signedIn(app, services) {
  services.service.control.reset({ seed: 'large' });
  await pointAtService(app, services.service.url);
  await signIn(app, DEMO_USERNAME, DEMO_PASSWORD);
}

/** Signed in on the large account with a 200-message conversation open; answers how many messages show. */
export async function largeConversationOpen(app, services) {
  await signedIn(app, services);
  await app.page.waitFor(`document.querySelector('[data-part="conversation-list"] button[data-conversation-id]')`, 20_000);
  const id = await app.page.evaluate(`(() => {
    const buttons = [...document.querySelectorAll('[data-part="conversation-list"] button[data-conversation-id]')];
    const chosen = buttons.find((b) => b.textContent.includes(${JSON.stringify(LARGE_CONVERSATION)})) ?? buttons[0];
    return chosen?.dataset.conversationId ?? null;
  })()`);
  if (!id) throw new Error('no conversation in the list');
  await app.page.click(`[data-part="conversation-list"] button[data-conversation-id="${id}"]`);
  // The service hands out the newest messages first; the list is taken as shown once its length has
  // held for a second.
  const count = `document.querySelectorAll('[data-part="message-list"] [data-message-id]').length`;
  if (!(await app.page.waitFor(`${count} > 0`, 20_000))) throw new Error('the conversation showed no messages');
  let shown = await app.page.evaluate(count);
  for (let stable = 0; stable < 5; ) {
    await sleep(200);
    const now = await app.page.evaluate(count);
    stable = now === shown ? stable + 1 : 0;
    shown = now;
  }
  return shown;
}

/** In the large account's voice channel with the echo participant; throws when the join never reaches the media server. */
export async function duringCall(app, services) {
  if (!services.serverId || !services.voiceChannelId) throw new Error('the large seed has no voice channel');
  // An app ended in the call leaves its participant in the media server until the ping timeout
  // (15 s). A join under the same identity meanwhile replaces it, and the media server, finding
  // the room empty for that moment, closes it: the new participant lands in a room nobody lists
  // and its voice goes nowhere. Removing what earlier apps left makes every join a first one.
  for (const room of services.media.control.rooms()) {
    for (const p of room.participants) if (p.identity !== ECHO_NAME && p.name !== ECHO_NAME) services.media.control.kick(p.identity);
  }
  await signedIn(app, services);
  await app.page.waitFor(`document.querySelector('[data-part="rail"] [data-server-id="${services.serverId}"]')`, 20_000);
  await app.page.click(`[data-part="rail"] [data-server-id="${services.serverId}"]`);
  await app.page.waitFor(`document.querySelector('[data-part="voice-channels"] [data-channel-id="${services.voiceChannelId}"]')`, 20_000);
  await app.page.click(`[data-part="voice-channels"] [data-channel-id="${services.voiceChannelId}"]`);
  const deadline = Date.now() + 30_000;
  while (Date.now() < deadline) {
    const sending = services.media.control
      .rooms()
      .flatMap((room) => room.participants)
      .some((p) => p.identity !== ECHO_NAME && p.name !== ECHO_NAME && p.connected && p.tracks.some((t) => t.kind === 'audio' && t.packets_in > 0));
    if (sending) return;
    await sleep(200);
  }
  throw new Error('joining the voice channel sent no voice to the media server');
}
