import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { RECONNECT_DELAY_MS, RECONNECT_SPREAD_MS } from '../../src/gateway/GatewayClient';
import type { GatewayProbe } from './probes/gatewayProbe';
import { bundleModule, startJourney, until, type AppPage, type Journey } from './harness';

// The gateway connection and the client store run in Chromium on a small page of the interface's
// own origin (not the app itself, whose own connection would blur which socket is whose), against the
// fake service, which drops the socket and pushes events on command.
const PROBE_PAGE = '__probe/gateway.html';
const PROBE_HTML = `<!doctype html>
<html><head><meta charset="UTF-8"><title>gateway probe</title>
<script type="module">import { probe } from './gateway.js'; window.__gatewayProbe = probe;</script>
</head><body></body></html>
`;

type Snapshot = ReturnType<GatewayProbe['snapshot']>;

describe('gateway journey: reconnect after a dropped socket, pushed events reach the store', () => {
  let journey: Journey;
  let app: AppPage;

  const snapshot = () => app.page.evaluate(() => (window as unknown as { __gatewayProbe: GatewayProbe }).__gatewayProbe.snapshot());
  const demoClients = () => journey.service.control.clients().filter((c: { user_id: string }) => c.user_id === demoId);
  let demoId = '';

  beforeAll(async () => {
    const probeDir = await bundleModule('tests/e2e/probes/gatewayProbe.ts', 'gateway');
    await writeFile(join(probeDir, 'gateway.html'), PROBE_HTML);
    journey = await startJourney({ mounts: { '/__probe/': probeDir } });
    const signedIn = journey.service.control.issueTokens('demo');
    demoId = signedIn.user.id;
    app = await journey.open({
      path: PROBE_PAGE,
      storage: { tomiza_access_token: signedIn.access_token, tomiza_refresh_token: signedIn.refresh_token },
    });
    await app.page.waitForFunction(() => '__gatewayProbe' in window);
    await app.page.evaluate(() => (window as unknown as { __gatewayProbe: GatewayProbe }).__gatewayProbe.connect());
  });

  afterAll(async () => {
    await app?.page.evaluate(() => (window as unknown as { __gatewayProbe?: GatewayProbe }).__gatewayProbe?.disconnect()).catch(() => undefined);
    await app?.close();
    await journey?.close();
  });

  it('connects with the stored token and measures the round trip of its first ping', async () => {
    const [client] = await until('the connection', demoClients, (list) => list.length === 1);
    expect(client.user_id).toBe(demoId);
    const state = await until<Snapshot>('a round trip', snapshot, (s) => s.wsPingMs !== null);
    expect(state.wsPingMs).toBeGreaterThanOrEqual(1);
    const frames = journey.service.control.frames({ user: 'demo' });
    expect(frames[0]?.frame.type).toBe('ping');
    expect(state.eventTypes).toContain('pong');
  });

  // The exact delay is the client's unit tests' to check with their fake clock; here it is only
  // never sooner than the shortest wait of the spread, since a loaded machine can make any timer late.
  it('reconnects after the service drops the socket, no sooner than the shortest reconnect wait, then pings first', async () => {
    const [before] = await until('the connection', demoClients, (list) => list.length === 1);
    const droppedAt = Date.now();
    expect(journey.service.control.drop({ user: 'demo' }).dropped).toBe(1);

    const [after] = await until('the reconnection', demoClients, (list) => list.length === 1 && list[0].connected_at !== before.connected_at, 30_000);
    expect(Date.now() - droppedAt).toBeGreaterThanOrEqual(RECONNECT_DELAY_MS - RECONNECT_SPREAD_MS - 100);
    expect(after.session_id).toBe(before.session_id);

    const sinceDrop = await until('the first frame', () => journey.service.control.frames({ user: 'demo', since: droppedAt }), (f) => f.length > 0);
    expect(sinceDrop[0].frame.type).toBe('ping');
  });

  it('an event pushed after the reconnect reaches the store', async () => {
    await until('the connection', demoClients, (list) => list.length === 1);
    await app.page.evaluate(() => (window as unknown as { __gatewayProbe: GatewayProbe }).__gatewayProbe.open('journey-c1'));
    const pushed = journey.service.control.push('demo', {
      type: 'message.created',
      message: {
        id: 'journey-m1',
        conversation_id: 'journey-c1',
        sender_id: 'someone',
        sender_username: 'ayse',
        sender_display_name: 'Ayşe',
        content: 'tekrar bağlandın mı?',
        message_type: 'text',
        reply_to_message_id: null,
        created_at: new Date().toISOString(),
      },
    });
    expect(pushed.delivered).toBe(1);
    const state = await until<Snapshot>('the message in the store', snapshot, (s) => (s.messages['journey-c1'] ?? []).length > 0);
    expect(state.messages['journey-c1']).toEqual(['journey-m1']);
    // The same message again (an echo) is not held twice.
    journey.service.control.push('demo', { type: 'message.created', message: { id: 'journey-m1', conversation_id: 'journey-c1', content: 'x' } });
    journey.service.control.push('demo', { type: 'user.updated' });
    await until<Snapshot>('the marker event', snapshot, (s) => s.eventTypes.includes('user.updated'));
    expect((await snapshot()).messages['journey-c1']).toEqual(['journey-m1']);
  });

  it('disconnect closes the socket', async () => {
    await app.page.evaluate(() => (window as unknown as { __gatewayProbe: GatewayProbe }).__gatewayProbe.disconnect());
    await until('the socket to close', demoClients, (list) => list.length === 0);
  });
});
