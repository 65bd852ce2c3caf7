import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  GatewayClient,
  HANDSHAKE_TIMEOUT_MS,
  RECONNECT_DELAY_MS,
  SERVICE_WAIT_MAX_MS,
  gatewayUrl,
  reconnectDelay,
} from './GatewayClient';
import type { GatewayEvent } from './gatewayMessages';
import { FakeGatewaySocket } from '../testing/fakeGatewaySocket';

function setup(token: string | null = 'tok', confirmSession?: () => Promise<unknown>) {
  const env = {
    token,
    base: 'http://127.0.0.1:8080',
    sockets: [] as FakeGatewaySocket[],
  };
  const client = new GatewayClient({
    readAccessToken: () => env.token,
    apiBase: () => env.base,
    openSocket: (url) => {
      const s = new FakeGatewaySocket(url);
      env.sockets.push(s);
      return s;
    },
    confirmSession,
    // The middle of the spread: every reconnection waits the mean, so the tests can count on it.
    random: () => 0.5,
  });
  const last = () => env.sockets[env.sockets.length - 1];
  return { env, client, last };
}

describe('GatewayClient', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(1_700_000_000_000);
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  describe('address', () => {
    it.each([
      ['http://127.0.0.1:8080', 'tok', 'ws://127.0.0.1:8080/ws/v1?token=tok'],
      ['https://chat.example.com', 'tok', 'wss://chat.example.com/ws/v1?token=tok'],
      ['https://chat.example.com/base', 'a b+c/=&?', 'wss://chat.example.com/base/ws/v1?token=a%20b%2Bc%2F%3D%26%3F'],
      ['http://https.example/', 'x', 'ws://https.example//ws/v1?token=x'],
    ])('%s with token %j gives %s', (base, token, url) => {
      expect(gatewayUrl(base, token)).toBe(url);
    });

    it('connects to the current base with the stored token, encoded', () => {
      const { env, client, last } = setup('ey.J+/=');
      env.base = 'https://api.tomiza.test';
      client.connect();
      expect(last().url).toBe('wss://api.tomiza.test/ws/v1?token=ey.J%2B%2F%3D');
    });
  });

  describe('heartbeat', () => {
    it('sends nothing before open, a ping first on open, then one every 10 s', () => {
      const { client, last } = setup();
      client.connect();
      const socket = last();
      client.sendPresence('online');
      expect(socket.sent).toEqual([]);
      socket.open();
      expect(socket.sent).toEqual([{ type: 'ping', ts: 1_700_000_000_000 }]);
      vi.advanceTimersByTime(9_999);
      expect(socket.sent).toHaveLength(1);
      vi.advanceTimersByTime(1);
      expect(socket.sent).toEqual([
        { type: 'ping', ts: 1_700_000_000_000 },
        { type: 'ping', ts: 1_700_000_010_000 },
      ]);
    });

    it.each([
      ['an instant answer counts as 1 ms', 0, 1],
      ['a late answer counts its delay', 42, 42],
      ['a clock running backwards still gives 1 ms', -500, 1],
    ])('%s', (_name, delayMs, expected) => {
      const { client, last } = setup();
      const pings: (number | null)[] = [];
      client.onPing((ms) => pings.push(ms));
      client.connect();
      last().open();
      vi.advanceTimersByTime(Math.max(0, delayMs));
      last().receive(JSON.stringify({ type: 'pong', ts: Date.now() - delayMs }));
      expect(pings).toEqual([expected]);
    });

    it('a pong also reaches the event listeners; one without a usable ts measures nothing', () => {
      const { client, last } = setup();
      const pings: (number | null)[] = [];
      const events: GatewayEvent[] = [];
      client.onPing((ms) => pings.push(ms));
      client.onEvent((e) => events.push(e));
      client.connect();
      last().open();
      last().receive('{"type":"pong","ts":"soon"}');
      last().receive(`{"type":"pong","ts":${Date.now() - 7}}`);
      expect(pings).toEqual([7]);
      expect(events.map((e) => e.type)).toEqual(['pong', 'pong']);
    });

    it.each([
      ['nothing comes back, the figure goes after one interval', null, [5, null]],
      ['a pong comes back, the figure is the new one', 'pong', [5, 1]],
      ['an event comes back, the figure stays', 'event', [5]],
    ])('after a measured ping, when %s', (_name, answer, expected) => {
      const { client, last } = setup();
      const pings: (number | null)[] = [];
      client.onPing((ms) => pings.push(ms));
      client.connect();
      last().open();
      last().receive(JSON.stringify({ type: 'pong', ts: Date.now() - 5 }));
      vi.advanceTimersByTime(10_000);
      if (answer === 'pong') last().receive(JSON.stringify({ type: 'pong', ts: Date.now() - 1 }));
      if (answer === 'event') last().receive(JSON.stringify({ type: 'typing.start', conversation_id: 'c1', user_id: 'u2' }));
      vi.advanceTimersByTime(10_000);
      expect(pings).toEqual(expected);
    });

    it('stops pinging once the socket closes', () => {
      const { client, last } = setup();
      client.connect();
      const socket = last();
      socket.open();
      socket.drop();
      vi.advanceTimersByTime(2_999);
      expect(socket.sent).toHaveLength(1);
      expect(vi.getTimerCount()).toBe(1); // only the pending reconnect
    });
  });

  describe('a dead socket', () => {
    const event = JSON.stringify({ type: 'typing.start', conversation_id: 'c1', user_id: 'u2' });
    it.each([
      ['nothing comes back', null, 20_000, 2],
      ['pongs come back', 'pong', 60_000, 1],
      ['only events come back', 'event', 60_000, 1],
    ])('when %s, the socket is replaced after two unanswered pings, else kept', (_name, answer, waitMs, expectedSockets) => {
      const { env, client, last } = setup();
      const opened = vi.fn();
      client.onOpen(opened);
      client.connect();
      const first = last();
      first.open();
      for (let waited = 0; waited < waitMs; waited += 10_000) {
        if (answer === 'pong') first.receive(JSON.stringify({ type: 'pong', ts: Date.now() }));
        if (answer === 'event') first.receive(event);
        vi.advanceTimersByTime(10_000);
      }
      expect(env.sockets).toHaveLength(expectedSockets);
      if (expectedSockets === 1) return;
      // Replaced at the beat after the second unanswered ping, instead of a third; detached and closed.
      expect(first.sent.filter((f) => (f as { type: string }).type === 'ping')).toHaveLength(2);
      expect(first.closeCalls).toBe(1);
      expect(first.onmessage).toBeNull();
      last().open();
      expect(opened).toHaveBeenCalledTimes(2);
    });

    it('counts from the last answer: a late pong resets the count', () => {
      const { env, client, last } = setup();
      client.connect();
      last().open();
      vi.advanceTimersByTime(10_000);
      last().receive(JSON.stringify({ type: 'pong', ts: Date.now() }));
      vi.advanceTimersByTime(20_000);
      expect(env.sockets).toHaveLength(1);
      vi.advanceTimersByTime(10_000);
      expect(env.sockets).toHaveLength(2);
    });
  });

  describe('a connection refused before it opened', () => {
    const settle = () => vi.advanceTimersByTimeAsync(0);

    it('renews the session, then connects at once with the renewed token', async () => {
      const confirm = vi.fn(async () => {
        env.token = 'renewed';
      });
      const { env, client, last } = setup('expired', confirm);
      client.connect();
      last().drop();
      await settle();
      expect(confirm).toHaveBeenCalledTimes(1);
      expect(env.sockets).toHaveLength(2);
      expect(last().url).toBe('ws://127.0.0.1:8080/ws/v1?token=renewed');
    });

    it('after a renewal that did not help, waits the usual delay instead of renewing in a loop', async () => {
      const confirm = vi.fn(async () => {
        env.token = `t${confirm.mock.calls.length}`;
      });
      const { env, client, last } = setup('expired', confirm);
      client.connect();
      last().drop();
      await settle();
      last().drop();
      await settle();
      expect(env.sockets).toHaveLength(2);
      await vi.advanceTimersByTimeAsync(RECONNECT_DELAY_MS);
      expect(env.sockets).toHaveLength(3);
      // A connection that opens makes the next refusal renew at once again.
      last().open();
      last().drop();
      await vi.advanceTimersByTimeAsync(RECONNECT_DELAY_MS);
      last().drop();
      await settle();
      expect(env.sockets).toHaveLength(5);
    });

    it.each([
      ['the session holds (the service was unreachable)', async () => undefined, 'tok', 2],
      ['the confirmation failed', async () => Promise.reject(new Error('offline')), 'tok', 2],
      ['the session ended and its tokens are gone', async () => undefined, null, 1],
    ])('when %s, tries again after the usual delay only with a token', async (_name, confirmed, tokenAfter, expectedSockets) => {
      const { env, client, last } = setup('tok', confirmed);
      client.connect();
      env.token = tokenAfter;
      last().drop();
      await settle();
      expect(env.sockets).toHaveLength(1);
      await vi.advanceTimersByTimeAsync(RECONNECT_DELAY_MS);
      expect(env.sockets).toHaveLength(expectedSockets);
    });

    it.each([
      ['longer than the usual delay is waited out whole', 20_000, 20_000, [20_000]],
      ['shorter than the usual delay keeps the usual delay', 1_000, RECONNECT_DELAY_MS, []],
      ['beyond reason is cut to the longest', 86_400_000, SERVICE_WAIT_MAX_MS, [SERVICE_WAIT_MAX_MS]],
    ])("a busy service's wait %s, and told while it runs", async (_name, asked, waited, told) => {
      const { env, client, last } = setup('tok', async () => asked);
      const waits: (number | null)[] = [];
      client.onServiceWait((ms) => waits.push(ms));
      client.connect();
      last().drop();
      await settle();
      expect(waits).toEqual(told);
      await vi.advanceTimersByTimeAsync(waited - 1);
      expect(env.sockets).toHaveLength(1);
      await vi.advanceTimersByTimeAsync(1);
      expect(env.sockets).toHaveLength(2);
      last().open();
      expect(waits).toEqual(told.length > 0 ? [...told, null] : []);
    });

    it("a busy service's wait ends with a disconnect, and is no longer told", async () => {
      const { env, client, last } = setup('tok', async () => 60_000);
      const waits: (number | null)[] = [];
      client.onServiceWait((ms) => waits.push(ms));
      client.connect();
      last().drop();
      await settle();
      client.disconnect();
      expect(waits).toEqual([60_000, null]);
      await vi.advanceTimersByTimeAsync(120_000);
      expect(env.sockets).toHaveLength(1);
    });

    it('asks nothing after a connection that had opened, and nothing once disconnected', async () => {
      let answer: () => void = () => undefined;
      const confirm = vi.fn(() => new Promise<void>((resolve) => (answer = resolve)));
      const { env, client, last } = setup('tok', confirm);
      client.connect();
      last().open();
      last().drop();
      await settle();
      expect(confirm).not.toHaveBeenCalled();
      await vi.advanceTimersByTimeAsync(RECONNECT_DELAY_MS);
      last().drop();
      expect(confirm).toHaveBeenCalledTimes(1);
      client.disconnect();
      env.token = 'renewed';
      answer();
      await vi.advanceTimersByTimeAsync(60_000);
      expect(env.sockets).toHaveLength(2);
    });
  });

  describe('reconnecting', () => {
    it('reconnects exactly 3 s after an unintended close, with the token stored by then', () => {
      const { env, client, last } = setup('old');
      client.connect();
      last().open();
      last().drop();
      env.token = 'renewed';
      vi.advanceTimersByTime(2_999);
      expect(env.sockets).toHaveLength(1);
      vi.advanceTimersByTime(1);
      expect(env.sockets).toHaveLength(2);
      expect(last().url).toBe('ws://127.0.0.1:8080/ws/v1?token=renewed');
    });

    it('keeps retrying every 3 s while the gateway refuses, without backoff', () => {
      const { env, client, last } = setup();
      client.connect();
      for (let attempt = 1; attempt <= 4; attempt += 1) {
        last().drop();
        vi.advanceTimersByTime(3_000);
        expect(env.sockets).toHaveLength(attempt + 1);
      }
    });

    it.each([
      [
        'disconnect, then a close event',
        (c: GatewayClient, s: FakeGatewaySocket) => {
          c.disconnect();
          s.drop();
        },
      ],
      ['disconnect during the wait', (c: GatewayClient, s: FakeGatewaySocket) => (s.drop(), c.disconnect())],
    ])('does not reconnect after %s', (_name, act) => {
      const { env, client, last } = setup();
      client.connect();
      last().open();
      act(client, last());
      vi.advanceTimersByTime(60_000);
      expect(env.sockets).toHaveLength(1);
      expect(vi.getTimerCount()).toBe(0);
    });

    it('stops reconnecting once the token is gone', () => {
      const { env, client } = setup();
      client.connect();
      env.sockets[0].drop();
      env.token = null;
      vi.advanceTimersByTime(60_000);
      expect(env.sockets).toHaveLength(1);
      expect(vi.getTimerCount()).toBe(0);
    });

    it('does nothing at all without a token', () => {
      const { env, client } = setup(null);
      client.connect();
      vi.advanceTimersByTime(60_000);
      expect(env.sockets).toHaveLength(0);
      expect(vi.getTimerCount()).toBe(0);
    });

    it('retries when the socket cannot even be made', () => {
      let refusals = 1;
      const sockets: FakeGatewaySocket[] = [];
      const client = new GatewayClient({
        readAccessToken: () => 't',
        apiBase: () => 'http://x',
        random: () => 0.5,
        openSocket: (url) => {
          if (refusals-- > 0) throw new SyntaxError('bad url');
          const s = new FakeGatewaySocket(url);
          sockets.push(s);
          return s;
        },
      });
      expect(() => client.connect()).not.toThrow();
      vi.advanceTimersByTime(3_000);
      expect(sockets).toHaveLength(1);
    });
  });

  describe('a handshake that never ends', () => {
    it('is abandoned after the time limit and tried again after the reconnection wait, until one opens', () => {
      const { env, client, last } = setup();
      const opened = vi.fn();
      client.onOpen(opened);
      client.connect();
      for (let attempt = 1; attempt <= 3; attempt += 1) {
        const hung = last();
        vi.advanceTimersByTime(HANDSHAKE_TIMEOUT_MS - 1);
        expect(env.sockets).toHaveLength(attempt);
        vi.advanceTimersByTime(1);
        expect(hung.closeCalls).toBe(1);
        expect(hung.onopen).toBeNull();
        vi.advanceTimersByTime(RECONNECT_DELAY_MS);
        expect(env.sockets).toHaveLength(attempt + 1);
        // The abandoned socket's late open is nobody's: no heartbeat, no listener.
        hung.open();
        expect(hung.sent).toEqual([]);
      }
      expect(opened).not.toHaveBeenCalled();
      last().open();
      vi.advanceTimersByTime(HANDSHAKE_TIMEOUT_MS + 1_000);
      expect(opened).toHaveBeenCalledTimes(1);
      expect(env.sockets).toHaveLength(4);
    });

    it('the replacement of a half-open socket gets the same time limit', () => {
      const { env, client, last } = setup();
      client.connect();
      last().open();
      // Two pings unanswered, the third beat replaces it; the replacement's handshake hangs too.
      vi.advanceTimersByTime(30_000);
      expect(env.sockets).toHaveLength(2);
      vi.advanceTimersByTime(HANDSHAKE_TIMEOUT_MS + RECONNECT_DELAY_MS);
      expect(env.sockets).toHaveLength(3);
    });

    it('does not run past a disconnect', () => {
      const { env, client } = setup();
      client.connect();
      client.disconnect();
      vi.advanceTimersByTime(60_000);
      expect(env.sockets).toHaveLength(1);
      expect(vi.getTimerCount()).toBe(0);
    });
  });

  describe('connection state', () => {
    it('tells when the connection becomes live and each time it is lost, once per change', () => {
      const { client, last } = setup();
      const changes: boolean[] = [];
      client.onConnectionChange((open) => changes.push(open));
      client.connect();
      last().drop();
      vi.advanceTimersByTime(RECONNECT_DELAY_MS);
      last().open();
      // A half-open socket replaced by the heartbeat (at its third beat) is lost too.
      vi.advanceTimersByTime(20_000);
      last().open();
      client.disconnect();
      expect(changes).toEqual([true, false, true, false]);
    });

    it('tries at once on request while the connection is away, and not while it is live or ended', () => {
      const { env, client, last } = setup();
      client.connect();
      const hanging = last();
      client.reconnectNow();
      expect(env.sockets).toHaveLength(2);
      expect(hanging.onopen).toBeNull();
      last().open();
      client.reconnectNow();
      expect(env.sockets).toHaveLength(2);
      last().drop();
      client.reconnectNow();
      expect(env.sockets).toHaveLength(3);
      client.disconnect();
      client.reconnectNow();
      expect(env.sockets).toHaveLength(3);
    });
  });

  describe('the reconnection wait', () => {
    it.each([
      [0, RECONNECT_DELAY_MS - 1_000],
      [0.25, RECONNECT_DELAY_MS - 500],
      [0.5, RECONNECT_DELAY_MS],
      [0.9999, RECONNECT_DELAY_MS + 1_000],
    ])('a draw of %s waits %s ms', (random, delay) => {
      expect(reconnectDelay(random)).toBe(delay);
    });

    it('spreads evenly around the mean, so many clients keep 3 s on average but not one beat', () => {
      const draws = Array.from({ length: 1000 }, (_, i) => reconnectDelay((i + 0.5) / 1000));
      expect(draws.reduce((sum, d) => sum + d, 0) / draws.length).toBeCloseTo(RECONNECT_DELAY_MS, 0);
      expect(new Set(draws).size).toBeGreaterThan(500);
    });
  });

  describe('replacing the socket', () => {
    it('connect while connected closes the old socket and detaches all its handlers', () => {
      const { env, client, last } = setup();
      const events: GatewayEvent[] = [];
      client.onEvent((e) => events.push(e));
      client.connect();
      const old = last();
      old.open();
      client.connect();
      expect(env.sockets).toHaveLength(2);
      expect(old.closeCalls).toBe(1);
      expect([old.onopen, old.onmessage, old.onclose, old.onerror]).toEqual([null, null, null, null]);
      old.drop();
      // Within the new handshake's time limit: only the old socket's close could connect again.
      vi.advanceTimersByTime(HANDSHAKE_TIMEOUT_MS - 1);
      expect(env.sockets).toHaveLength(2);
      expect(events).toEqual([]);
    });

    it('sends go to the new socket only', () => {
      const { client, env } = setup();
      client.connect();
      env.sockets[0].open();
      client.connect();
      env.sockets[1].open();
      client.sendPresence('in_game', 'Oyun Modu');
      expect(env.sockets[0].sent).toEqual([{ type: 'ping', ts: Date.now() }]);
      expect(env.sockets[1].sent).toContainEqual({ type: 'presence.set', status: 'in_game', activity: 'Oyun Modu' });
    });

    it('the old heartbeat does not survive a replacement', () => {
      const { client, env } = setup();
      client.connect();
      env.sockets[0].open();
      client.connect();
      env.sockets[1].open();
      vi.advanceTimersByTime(15_000);
      expect(env.sockets[0].sent).toHaveLength(1);
      // One heartbeat left, the new socket's.
      expect(vi.getTimerCount()).toBe(1);
    });
  });

  describe('sending', () => {
    it.each([
      ['presence with activity', (c: GatewayClient) => c.sendPresence('in_game', 'Oyun Modu'), { type: 'presence.set', status: 'in_game', activity: 'Oyun Modu' }],
      ['presence without activity leaves the key out', (c: GatewayClient) => c.sendPresence('online'), { type: 'presence.set', status: 'online' }],
      [
        'voice join',
        (c: GatewayClient) => c.sendVoiceState({ channel_id: 'vc1', muted: false, deafened: true, streaming: false }),
        { type: 'voice.state', channel_id: 'vc1', muted: false, deafened: true, streaming: false },
      ],
      [
        'voice leave',
        (c: GatewayClient) =>
          c.sendVoiceState({ channel_id: 'vc1', muted: false, deafened: false, streaming: false, leave: true }),
        { type: 'voice.state', channel_id: 'vc1', muted: false, deafened: false, streaming: false, leave: true },
      ],
      [
        'room activity',
        (c: GatewayClient) => c.sendRoomCollab('vc1', 'soundboard', { pad: 'gg' }),
        { type: 'room.collab', room_id: 'vc1', kind: 'soundboard', payload: { pad: 'gg' } },
      ],
      [
        'call ring',
        (c: GatewayClient) =>
          c.sendCallSignal({ action: 'ring', conversation_id: 'c1', caller_name: 'Ada', caller_avatar: null, video: true }),
        { type: 'call.signal', action: 'ring', conversation_id: 'c1', caller_name: 'Ada', caller_avatar: null, video: true },
      ],
    ])('%s', (_name, act, expected) => {
      const { client, last } = setup();
      client.connect();
      last().open();
      act(client);
      expect(last().sent[1]).toEqual(expected);
      expect(Object.keys(last().sent[1] as object)[0]).toBe('type');
    });

    it.each([
      ['before connect', () => undefined],
      ['while connecting', (c: GatewayClient) => c.connect()],
      ['after the close', (c: GatewayClient, last: () => FakeGatewaySocket) => (c.connect(), last().open(), last().drop())],
    ])('drops sends %s, without error and without queueing', (_name, prepare) => {
      const { client, env, last } = setup();
      prepare(client, last);
      expect(() => client.sendPresence('online')).not.toThrow();
      last()?.open();
      const sent = env.sockets.flatMap((s) => s.sent);
      expect(sent.filter((m) => (m as { type: string }).type !== 'ping')).toEqual([]);
    });
  });

  describe('receiving', () => {
    it.each([
      ['text that is not JSON', '{"type":'],
      ['a JSON number', '42'],
      ['JSON null', 'null'],
      ['a JSON array', '[{"type":"user.updated"}]'],
      ['binary data', new ArrayBuffer(4)],
    ])('ignores %s and keeps delivering', (_name, data) => {
      const { client, last } = setup();
      const events: GatewayEvent[] = [];
      client.onEvent((e) => events.push(e));
      client.connect();
      last().open();
      last().receive(data);
      last().receive('{"type":"user.updated"}');
      expect(events).toEqual([{ type: 'user.updated' }]);
    });

    it('a failing listener neither stops the others nor the client', () => {
      const { client, last } = setup();
      const seen: string[] = [];
      client.onEvent(() => seen.push('first'));
      client.onEvent(() => {
        throw new Error('screen bug');
      });
      client.onEvent(() => seen.push('third'));
      client.onPing(() => {
        throw new Error('ping bug');
      });
      client.onPing(() => seen.push('ping'));
      client.connect();
      last().open();
      last().receive(`{"type":"pong","ts":${Date.now()}}`);
      last().receive('{"type":"user.updated"}');
      expect(seen).toEqual(['ping', 'first', 'third', 'first', 'third']);
    });

    it('delivers in the order listeners were added; removal takes effect at once, even mid-delivery', () => {
      const { client, last } = setup();
      const seen: string[] = [];
      let removeC = () => {};
      const removeA = client.onEvent(() => {
        seen.push('a');
        removeC();
      });
      client.onEvent(() => {
        seen.push('b');
        client.onEvent(() => seen.push('late'));
      });
      removeC = client.onEvent(() => seen.push('c'));
      client.connect();
      last().open();
      last().receive('{"type":"user.updated"}');
      removeA();
      last().receive('{"type":"user.updated"}');
      expect(seen).toEqual(['a', 'b', 'b', 'late']);
    });

    it('a removed ping listener hears nothing', () => {
      const { client, last } = setup();
      const pings: (number | null)[] = [];
      const off = client.onPing((ms) => pings.push(ms));
      client.connect();
      last().open();
      off();
      last().receive(`{"type":"pong","ts":${Date.now()}}`);
      expect(pings).toEqual([]);
    });
  });
});
