// @vitest-environment node
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import WebSocket from 'ws';
import { startFakeService, type FakeService } from './index.mjs';

let service: FakeService;

beforeAll(async () => {
  service = await startFakeService();
});
afterEach(() => service.control.reset());
afterAll(async () => {
  await service.close();
});

interface Answer {
  status: number;
  body: any; // eslint-disable-line @typescript-eslint/no-explicit-any
  headers: Headers;
}

async function call(method: string, path: string, options: { token?: string; body?: unknown; headers?: Record<string, string> } = {}): Promise<Answer> {
  const headers: Record<string, string> = { ...options.headers };
  if (options.token) headers.Authorization = `Bearer ${options.token}`;
  if (options.body !== undefined) headers['Content-Type'] = 'application/json';
  const response = await fetch(service.url + path, { method, headers, body: options.body === undefined ? undefined : JSON.stringify(options.body) });
  const text = await response.text();
  return { status: response.status, body: text ? JSON.parse(text) : undefined, headers: response.headers };
}

const refresh = (refreshToken: string) => call('POST', '/api/v1/auth/refresh', { body: { refresh_token: refreshToken } });

let markers = 0;

/** A gateway connection that records what it receives. */
async function connect(token: string) {
  const socket = new WebSocket(`${service.wsUrl}?token=${encodeURIComponent(token)}`);
  const received: { type: string; [key: string]: unknown }[] = [];
  socket.on('message', (data) => received.push(JSON.parse(data.toString())));
  await new Promise((resolve, reject) => {
    socket.once('open', resolve);
    socket.once('error', reject);
  });
  const waitFor = async (type: string, timeoutMs = 2000) => {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const found = received.find((frame) => frame.type === type);
      if (found) return found;
      if (Date.now() > deadline) throw new Error(`no ${type}; got ${received.map((f) => f.type).join(', ')}`);
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
  };
  /**
   * Everything the service sent this connection's user before now has arrived once a marker pushed
   * now has: one socket delivers in order. A check that nothing else came follows this, never a pause.
   */
  const settled = async (user: string) => {
    const n = ++markers;
    service.control.push(user, { type: 'test.marker', n });
    const deadline = Date.now() + 2000;
    while (!received.some((frame) => frame.type === 'test.marker' && frame.n === n)) {
      if (Date.now() > deadline) throw new Error(`marker ${n} never arrived`);
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
  };
  return { socket, received, waitFor, settled };
}

describe('tokens', () => {
  it('rotates the refresh token: the new pair works and the spent refresh token is refused', async () => {
    const first = service.control.issueTokens('demo');
    const renewed = await refresh(first.refresh_token);
    expect(renewed.status).toBe(200);
    expect(renewed.body.refresh_token).not.toBe(first.refresh_token);
    expect((await call('GET', '/api/v1/users/me', { token: renewed.body.access_token })).body.username).toBe('demo');

    const again = await refresh(first.refresh_token);
    expect(again).toMatchObject({ status: 401, body: { code: 'invalid_refresh_token' } });
  });

  it('revokes the whole session when a spent refresh token comes back, so two refreshes at once cost the session', async () => {
    const first = service.control.issueTokens('demo');
    const [a, b] = await Promise.all([refresh(first.refresh_token), refresh(first.refresh_token)]);
    expect([a.status, b.status].sort()).toEqual([200, 401]);
    const winner = a.status === 200 ? a : b;
    expect((await refresh(winner.body.refresh_token)).status).toBe(401);
    expect((await call('GET', '/api/v1/users/me', { token: winner.body.access_token })).status).toBe(401);
  });

  it.each([
    { name: 'expired through the control API', ttlMs: undefined, expire: true },
    { name: 'past a short lifetime', ttlMs: 1, expire: false },
  ])('refuses an access token $name with token_expired, and its refresh token still renews it', async ({ ttlMs, expire }) => {
    if (ttlMs) service.control.setAccessTtl(ttlMs);
    const tokens = service.control.issueTokens('demo');
    service.control.setAccessTtl(15 * 60 * 1000);
    if (expire) expect(service.control.expireTokens('demo').expired).toBe(1);
    await new Promise((resolve) => setTimeout(resolve, 5));

    expect(await call('GET', '/api/v1/users/me', { token: tokens.access_token })).toMatchObject({ status: 401, body: { code: 'token_expired' } });
    const renewed = await refresh(tokens.refresh_token);
    expect((await call('GET', '/api/v1/users/me', { token: renewed.body.access_token })).status).toBe(200);
  });

  it('refuses a client refresh token after the control API rotated the pair elsewhere', async () => {
    const client = service.control.issueTokens('zeynep');
    const elsewhere = service.control.rotateTokens('zeynep');
    expect((await refresh(client.refresh_token)).status).toBe(401);
    // Reuse of the spent token ended the session, the other holder's pair included.
    expect((await refresh(elsewhere.refresh_token)).status).toBe(401);
  });

  it('can lose a refresh answer after rotating: the spent token presented again then costs the session', async () => {
    const client = service.control.issueTokens('mert');
    service.control.addFault({ path: '/api/v1/auth/refresh', cut_answer: true, times: 1 });
    await expect(refresh(client.refresh_token)).rejects.toThrow();
    expect((await refresh(client.refresh_token)).status).toBe(401);
    expect((await call('GET', '/api/v1/users/me', { token: client.access_token })).status).toBe(401);
  });
});

describe('Idempotency-Key', () => {
  /** The demo user's token and the message paths of the DM with zeynep and of the group. */
  async function dmOfDemo() {
    const { access_token } = service.control.issueTokens('demo');
    const conversations: { id: string; kind: string; members: { username: string }[] }[] = (
      await call('GET', '/api/v1/conversations', { token: access_token })
    ).body;
    const dm = conversations.find((c) => c.kind === 'dm' && c.members.some((m) => m.username === 'zeynep'));
    const group = conversations.find((c) => c.kind === 'group_dm');
    return {
      token: access_token,
      path: `/api/v1/conversations/${dm?.id}/messages`,
      otherPath: `/api/v1/conversations/${group?.id}/messages`,
    };
  }

  it('answers a repeated send with the first message and stores and announces it once', async () => {
    const { token, path } = await dmOfDemo();
    const peer = await connect(service.control.issueTokens('zeynep').access_token);
    const body = { content: 'bir kez', message_type: 'text' };

    const first = await call('POST', path, { token, headers: { 'Idempotency-Key': 'k-1' }, body });
    const repeat = await call('POST', path, { token, headers: { 'Idempotency-Key': 'k-1' }, body });
    const fresh = await call('POST', path, { token, headers: { 'Idempotency-Key': 'k-2' }, body });

    expect(repeat.body.id).toBe(first.body.id);
    expect(repeat.headers.get('idempotent-replayed')).toBe('true');
    expect(fresh.body.id).not.toBe(first.body.id);
    const history = await call('GET', `${path}?limit=60`, { token });
    expect(history.body.filter((m: { content: string }) => m.content === 'bir kez')).toHaveLength(2);
    await peer.settled('zeynep');
    expect(peer.received.filter((f) => f.type === 'message.created').map((f) => (f.message as { id: string }).id)).toEqual([first.body.id, fresh.body.id]);
    peer.socket.close();
  });

  it.each([
    { name: 'refuses the key on a different body', other: false, content: 'başka', status: 422, code: 'idempotency_key_reused' },
    { name: 'keeps keys apart per conversation', other: true, content: 'ilk', status: 200, code: undefined },
  ])('$name', async ({ other, content, status, code }) => {
    const { token, path, otherPath } = await dmOfDemo();
    const key = { 'Idempotency-Key': 'k-shared' };
    const first = await call('POST', path, { token, headers: key, body: { content: 'ilk', message_type: 'text' } });
    const second = await call('POST', other ? otherPath : path, { token, headers: key, body: { content, message_type: 'text' } });
    expect(second.status).toBe(status);
    if (code) expect(second.body.code).toBe(code);
    else expect(second.body.id).not.toBe(first.body.id);
  });

  it('keeps keys apart per user', async () => {
    const demo = await dmOfDemo();
    const zeynep = service.control.issueTokens('zeynep').access_token;
    const key = { 'Idempotency-Key': 'same-key' };
    const body = { content: 'selam', message_type: 'text' };
    const mine = await call('POST', demo.path, { token: demo.token, headers: key, body });
    const theirs = await call('POST', demo.path, { token: zeynep, headers: key, body });
    expect(theirs.status).toBe(200);
    expect(theirs.body).toMatchObject({ sender_username: 'zeynep' });
    expect(theirs.body.id).not.toBe(mine.body.id);
  });

  it('charges a market checkout once for a repeated key, and again for a new key', async () => {
    const { access_token: token } = service.control.issueTokens('demo');
    const catalog = await call('GET', '/api/v1/market/catalog', { token });
    const [first, second] = catalog.body.items.slice(0, 2);
    const order = (itemId: string) => ({
      order_kind: 'item',
      item_id: itemId,
      payment_method: 'wallet',
      pre_info_accepted: true,
      distance_sales_accepted: true,
      digital_waiver_accepted: true,
    });
    const balance = catalog.body.wallet_balance_kurus;

    expect((await call('POST', '/api/v1/market/checkout', { token, headers: { 'Idempotency-Key': 'buy-1' }, body: order(first.id) })).status).toBe(200);
    expect((await call('POST', '/api/v1/market/checkout', { token, headers: { 'Idempotency-Key': 'buy-1' }, body: order(first.id) })).status).toBe(200);
    // Without the key the same purchase would be refused as already owned: the replay is what saved it.
    expect((await call('POST', '/api/v1/market/checkout', { token, body: order(first.id) })).status).toBe(409);
    expect((await call('POST', '/api/v1/market/checkout', { token, headers: { 'Idempotency-Key': 'buy-2' }, body: order(second.id) })).status).toBe(200);

    const after = await call('GET', '/api/v1/market/catalog', { token });
    expect(after.body.wallet_balance_kurus).toBe(balance - first.price_kurus - second.price_kurus);
    expect((await call('GET', '/api/v1/market/orders', { token })).body).toHaveLength(2);
  });
});

describe('cross-origin rules', () => {
  const preflight = (origin: string, path = '/api/v1/users/me') =>
    fetch(service.url + path, {
      method: 'OPTIONS',
      headers: { Origin: origin, 'Access-Control-Request-Method': 'POST', 'Access-Control-Request-Headers': 'authorization,idempotency-key' },
    });

  it.each([
    { origin: 'tomiza-app://localhost', allowed: true },
    { origin: 'http://127.0.0.1:5173', allowed: true },
    { origin: 'http://localhost:4173', allowed: true },
    { origin: 'https://example.com', allowed: false },
    { origin: 'http://127.0.0.1.example.com', allowed: false },
  ])('preflight from $origin is allowed: $allowed', async ({ origin, allowed }) => {
    const response = await preflight(origin);
    expect(response.status).toBe(allowed ? 204 : 403);
    expect(response.headers.get('access-control-allow-origin')).toBe(allowed ? origin : null);
    if (allowed) expect(response.headers.get('access-control-allow-headers')).toMatch(/Idempotency-Key/);
  });

  it('carries the CORS header on error answers, so the page can read the error body', async () => {
    const response = await fetch(`${service.url}/api/v1/users/me`, { headers: { Origin: 'tomiza-app://localhost' } });
    expect(response.status).toBe(401);
    expect(response.headers.get('access-control-allow-origin')).toBe('tomiza-app://localhost');
  });

  it("shows the app a busy answer's Retry-After, which a fault rule sends with its status", async () => {
    service.control.addFault({ path: '/api/v1/users/me', status: 503, headers: { 'Retry-After': '30' }, times: 1 });
    const response = await fetch(`${service.url}/api/v1/users/me`, { headers: { Origin: 'tomiza-app://localhost' } });
    expect(response.status).toBe(503);
    expect(response.headers.get('retry-after')).toBe('30');
    expect(response.headers.get('access-control-expose-headers')).toMatch(/Retry-After/);
  });

  it('refuses the control API to a foreign page', async () => {
    const before = service.control.users().length;
    const response = await fetch(`${service.url}/__control/reset`, { method: 'POST', headers: { Origin: 'https://example.com' }, body: '{"empty":true}' });
    expect(response.status).toBe(403);
    expect(service.control.users()).toHaveLength(before);
  });
});

describe('gateway', () => {
  it('answers a ping with a pong that carries the same ts', async () => {
    const client = await connect(service.control.issueTokens('demo').access_token);
    client.socket.send(JSON.stringify({ type: 'ping', ts: 1234567 }));
    expect(await client.waitFor('pong')).toEqual({ type: 'pong', ts: 1234567 });
    client.socket.close();
  });

  it('applies a fault rule on its path to handshakes: refused with its status and headers, or cut, then taken again', async () => {
    const token = service.control.issueTokens('demo').access_token;
    const handshake = () => {
      const socket = new WebSocket(`${service.wsUrl}?token=${encodeURIComponent(token)}`);
      return new Promise<string>((resolve) => {
        socket.once('unexpected-response', (_req, res) => resolve(`${res.statusCode} ${res.headers['retry-after']}`));
        socket.once('error', () => resolve('cut'));
        socket.once('open', () => {
          socket.close();
          resolve('open');
        });
      });
    };
    service.control.addFault({ path: '/ws/v1', status: 503, headers: { 'Retry-After': '8' }, times: 1 });
    service.control.addFault({ path: '/ws/v1', network: true, times: 1 });
    expect([await handshake(), await handshake(), await handshake()]).toEqual(['503 8', 'cut', 'open']);
  });

  it('refuses a handshake with an unknown token', async () => {
    const socket = new WebSocket(`${service.wsUrl}?token=nope`);
    const status = await new Promise((resolve) => socket.once('unexpected-response', (_req, res) => resolve(res.statusCode)));
    expect(status).toBe(401);
  });

  it('fans a sent message out to every member, the sender included, and to nobody else', async () => {
    const [demo, zeynep, outsider] = await Promise.all(['demo', 'zeynep', 'can'].map((u) => connect(service.control.issueTokens(u).access_token)));
    const { token, path } = await (async () => {
      const t = service.control.issueTokens('demo').access_token;
      const list = (await call('GET', '/api/v1/conversations', { token: t })).body as { id: string; kind: string; members: { username: string }[] }[];
      const dm = list.find((c) => c.kind === 'dm' && c.members.some((m) => m.username === 'zeynep'));
      return { token: t, path: `/api/v1/conversations/${dm?.id}/messages` };
    })();
    const sent = await call('POST', path, { token, body: { content: 'herkese', message_type: 'text' } });

    for (const member of [demo, zeynep]) {
      expect(await member.waitFor('message.created')).toMatchObject({ message: { id: sent.body.id, content: 'herkese' } });
    }
    await outsider.settled('can');
    expect(outsider.received.filter((f) => f.type === 'message.created')).toEqual([]);
    for (const c of [demo, zeynep, outsider]) c.socket.close();
  });

  it('counts a delivered confirmation for every earlier message of others in the conversation, once', async () => {
    const demoToken = service.control.issueTokens('demo').access_token;
    const zeynepToken = service.control.issueTokens('zeynep').access_token;
    const list = (await call('GET', '/api/v1/conversations', { token: demoToken })).body as { id: string; kind: string; members: { username: string }[] }[];
    const dm = list.find((c) => c.kind === 'dm' && c.members.some((m) => m.username === 'zeynep'));
    const path = `/api/v1/conversations/${dm?.id}/messages`;
    const send = async (token: string, content: string) => (await call('POST', path, { token, body: { content, message_type: 'text' } })).body.id as string;
    const first = await send(zeynepToken, 'bir');
    const own = await send(demoToken, 'benim');
    const second = await send(zeynepToken, 'iki');
    const later = await send(zeynepToken, 'üç');
    const zeynep = await connect(zeynepToken);

    expect((await call('POST', `/api/v1/messages/${second}/delivered`, { token: demoToken })).status).toBeLessThan(300);
    await call('POST', `/api/v1/messages/${second}/delivered`, { token: demoToken });
    await zeynep.settled('zeynep');
    const receipts = zeynep.received.filter((f) => f.type === 'message.receipt').map((f) => f.message_id);
    // The seeded history before them counts too; nothing after the confirmed one, nothing twice.
    expect(receipts.slice(-2)).toEqual([first, second]);
    expect(new Set(receipts).size).toBe(receipts.length);
    expect(receipts).not.toContain(own);
    expect(receipts).not.toContain(later);
    const held = (await call('GET', path, { token: zeynepToken })).body as { id: string; delivered_count: number }[];
    const counts = new Map(held.map((m) => [m.id, m.delivered_count]));
    expect([first, own, second, later].map((id) => counts.get(id))).toEqual([1, 0, 1, 0]);
    zeynep.socket.close();
  });

  it('relays room activity to the other clients of the room, not back to the sending one', async () => {
    const sender = await connect(service.control.issueTokens('demo').access_token);
    const sameUserElsewhere = await connect(service.control.issueTokens('demo').access_token);
    const other = await connect(service.control.issueTokens('ayse').access_token);
    sender.socket.send(JSON.stringify({ type: 'room.collab', room_id: 'global', kind: 'soundboard', payload: { pad: 'gg' } }));

    for (const client of [sameUserElsewhere, other]) {
      expect(await client.waitFor('room.collab')).toMatchObject({ room_id: 'global', kind: 'soundboard', payload: { pad: 'gg' } });
    }
    await sender.settled('demo');
    expect(sender.received.filter((f) => f.type === 'room.collab')).toEqual([]);
    for (const c of [sender, sameUserElsewhere, other]) c.socket.close();
  });

  it('tells a user of a rights change by an admin, not of their own profile save', async () => {
    const demoToken = service.control.issueTokens('demo').access_token;
    const demo = await connect(demoToken);
    expect((await call('PATCH', '/api/v1/users/me', { token: demoToken, body: { bio: 'yeni' } })).status).toBe(200);
    const demoId = (await call('GET', '/api/v1/users/me', { token: demoToken })).body.id;
    const adminToken = service.control.issueTokens('ayse').access_token;
    expect((await call('PATCH', `/api/v1/admin-panel/users/${demoId}`, { token: adminToken, body: { system_role: 'moderator' } })).status).toBe(204);
    await demo.waitFor('user.updated');
    expect(demo.received.filter((f) => f.type === 'user.updated')).toHaveLength(1);
    demo.socket.close();
  });

  it('drops a user’s sockets on request and pushes any event to a user', async () => {
    const client = await connect(service.control.issueTokens('demo').access_token);
    expect(service.control.push('demo', { type: 'system.announcement', title: 'T', message: 'M' })).toEqual({ delivered: 1 });
    expect(await client.waitFor('system.announcement')).toMatchObject({ title: 'T' });
    const closed = new Promise((resolve) => client.socket.once('close', (code) => resolve(code)));
    expect(service.control.drop({ user: 'demo' })).toEqual({ dropped: 1 });
    expect(await closed).toBe(1006);
  });

  it('half-opens a user’s sockets on request: nothing gets through either way, later sockets are not touched', async () => {
    const stalledClient = await connect(service.control.issueTokens('demo').access_token);
    expect(service.control.stall({ user: 'demo' })).toEqual({ stalled: 1 });
    stalledClient.socket.send(JSON.stringify({ type: 'ping', ts: 1 }));
    stalledClient.socket.send(JSON.stringify({ type: 'presence.set', status: 'in_game' }));
    expect(service.control.push('demo', { type: 'system.announcement', title: 'T', message: 'M' })).toEqual({ delivered: 1 });
    const fresh = await connect(service.control.issueTokens('demo').access_token);
    fresh.socket.send(JSON.stringify({ type: 'ping', ts: 2 }));
    expect(await fresh.waitFor('pong')).toMatchObject({ ts: 2 });
    expect(stalledClient.received.filter((f) => f.type === 'pong' || f.type === 'system.announcement')).toEqual([]);
    expect(stalledClient.socket.readyState).toBe(stalledClient.socket.OPEN);
    expect(service.control.frames({ user: 'demo' }).map((f) => f.frame.type)).toEqual(['ping']);
    for (const c of [stalledClient, fresh]) c.socket.close();
  });

  it('stalls the whole path on request: open sockets go silent, new requests and handshakes hang, until restored', async () => {
    const token = service.control.issueTokens('demo').access_token;
    const open = await connect(token);
    expect(service.control.stallPath()).toEqual({ stalled: 1 });
    const heldRequest = new AbortController();
    const hungCall = fetch(`${service.url}/api/v1/users/me`, { headers: { Authorization: `Bearer ${token}` }, signal: heldRequest.signal });
    const settled = vi.fn();
    hungCall.then(settled, settled);
    const hungSocket = new WebSocket(`${service.wsUrl}?token=${encodeURIComponent(token)}`);
    hungSocket.on('error', () => undefined);
    await vi.waitFor(() => expect(service.control.path()).toEqual({ stalled: true, requests: 1, handshakes: 1 }));
    expect(service.control.requests({ path: '/api/v1/users/me' }).map((r) => r.status)).toEqual([0]);

    service.control.restorePath();
    open.socket.send(JSON.stringify({ type: 'ping', ts: 2 }));
    expect((await call('GET', '/api/v1/users/me', { token })).status).toBe(200);
    const fresh = await connect(token);
    fresh.socket.send(JSON.stringify({ type: 'ping', ts: 3 }));
    expect(await fresh.waitFor('pong')).toMatchObject({ ts: 3 });
    // What the stall held stays dead after the restore, as on a real network.
    expect(settled).not.toHaveBeenCalled();
    expect(hungSocket.readyState).toBe(WebSocket.CONNECTING);
    expect(open.received.filter((f) => f.type === 'pong')).toEqual([]);

    heldRequest.abort();
    await expect(hungCall).rejects.toThrow();
    for (const socket of [open.socket, fresh.socket, hungSocket]) socket.terminate();
    service.control.reset();
    expect(service.control.path()).toEqual({ stalled: false, requests: 0, handshakes: 0 });
  });
});
