import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RECONNECT_DELAY_MS } from '../gateway/GatewayClient';
import { clientOverFakeSockets, type FakeGatewaySocket } from '../testing/fakeGatewaySocket';
import { restateGamePresence } from './gamePresence';

function setup(gameMode: boolean) {
  const { client, last } = clientOverFakeSockets();
  const mode = { on: gameMode };
  const stop = restateGamePresence(client, () => mode.on);
  client.connect();
  const presence = (socket: FakeGatewaySocket) => socket.sent.filter((frame) => (frame as { type: string }).type === 'presence.set');
  return { client, stop, mode, last, presence };
}

describe('game mode as the service sees it', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('is told again by every connection that opens while it is on, after the first ping', () => {
    const s = setup(true);
    s.last().open();
    expect(s.last().sent).toEqual([expect.objectContaining({ type: 'ping' }), { type: 'presence.set', status: 'in_game', activity: 'Oyun Modu' }]);
    s.last().drop();
    vi.advanceTimersByTime(RECONNECT_DELAY_MS);
    s.last().open();
    expect(s.presence(s.last())).toEqual([{ type: 'presence.set', status: 'in_game', activity: 'Oyun Modu' }]);
  });

  it.each([
    ['while game mode is off', (s: ReturnType<typeof setup>) => void (s.mode.on = false)],
    ['once the account stopped listening', (s: ReturnType<typeof setup>) => s.stop()],
  ])('tells nothing %s', (_name, change) => {
    const s = setup(true);
    s.last().open();
    change(s);
    s.last().drop();
    vi.advanceTimersByTime(RECONNECT_DELAY_MS);
    s.last().open();
    expect(s.presence(s.last())).toEqual([]);
  });
});
