// Into a voice room as a user goes there: signed in through the form, the server chosen in the rail
// and its voice channel in the sidebar; the camera by the room's own button.

import { DEMO_PASSWORD } from '../../../tests/fake-service/index.mjs';
import { pointAtService, signIn } from './apps.mjs';

const SERVER_NAME = 'Valorant TR';

/** The server and voice channel ids, asked of the service as the user. */
export async function voiceChannel(service, username) {
  const headers = { Authorization: `Bearer ${service.control.issueTokens(username).access_token}` };
  const servers = await (await fetch(`${service.url}/api/v1/servers`, { headers })).json();
  const serverId = servers.find((s) => s.name === SERVER_NAME)?.id;
  const detail = await (await fetch(`${service.url}/api/v1/servers/${serverId}`, { headers })).json();
  return { serverId, channelId: detail.channels.find((c) => c.kind === 'voice')?.id };
}

/** Signs in through the form and joins the voice channel from the sidebar, as a user does. */
export async function joinVoiceChannel(app, service, username, ids) {
  await pointAtService(app, service.url);
  await signIn(app, username, DEMO_PASSWORD);
  const { page } = app;
  if (!(await page.waitFor(`document.querySelector('[data-part="rail"] [data-server-id="${ids.serverId}"]')`, 20_000))) throw new Error('no server in the rail');
  await page.click(`[data-part="rail"] [data-server-id="${ids.serverId}"]`);
  await page.waitFor(`document.querySelector('[data-part="voice-channels"] [data-channel-id="${ids.channelId}"]')`, 20_000);
  await page.click(`[data-part="voice-channels"] [data-channel-id="${ids.channelId}"]`);
  if (!(await page.waitFor(`document.querySelector('[data-part="voice-room"]')`, 20_000))) throw new Error(`${username} did not join the channel`);
}

/** Turns the camera on or off with the room's button and waits until the button says so. */
export async function setCamera(app, on) {
  await app.page.evaluate(`document.querySelector('[data-part="voice-room"] [data-action="camera"]').click()`);
  const expected = on ? 'Kapat' : 'Kamera';
  if (!(await app.page.waitFor(`document.querySelector('[data-part="voice-room"] [data-action="camera"]').textContent.trim() === '${expected}'`, 20_000))) {
    throw new Error(`the camera did not turn ${on ? 'on' : 'off'}`);
  }
}
