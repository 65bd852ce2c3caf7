import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RECONNECT_DELAY_MS, UNANSWERED_PINGS_LIMIT, PING_INTERVAL_MS } from '../gateway/GatewayClient';
import { clientOverFakeSockets } from '../testing/fakeGatewaySocket';
import { makeStore } from '../testing/store';
import { reportRoundTrips } from './roundTrips';

function setup() {
  const { client, last } = clientOverFakeSockets();
  const { store, state } = makeStore();
  const stop = reportRoundTrips(client, (wsPingMs) => store.getState().setTelemetry({ wsPingMs }));
  client.connect();
  last().open();
  last().pong(2);
  return { client, stop, last, ping: () => state().wsPingMs };
}

describe('the round trip the page shows', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it.each([
    ['the service closes the connection', (s: ReturnType<typeof setup>) => s.last().drop()],
    // Open on this side, silent on the other: replaced at the beat after the pings went unanswered.
    ['the socket stops answering', () => vi.advanceTimersByTime((UNANSWERED_PINGS_LIMIT + 1) * PING_INTERVAL_MS)],
  ])('is gone while reconnecting after %s, and the new connection measures anew', (_name, lose) => {
    const s = setup();
    expect(s.ping()).toBe(2);
    lose(s);
    expect(s.ping()).toBeNull();
    vi.advanceTimersByTime(RECONNECT_DELAY_MS);
    s.last().open();
    expect(s.ping()).toBeNull();
    s.last().pong(7);
    expect(s.ping()).toBe(7);
    s.stop();
  });

  it('goes with the account that signs out, and nothing later comes back', () => {
    const s = setup();
    const socket = s.last();
    s.stop();
    s.client.disconnect();
    expect(s.ping()).toBeNull();
    socket.pong(3);
    expect(s.ping()).toBeNull();
  });
});
