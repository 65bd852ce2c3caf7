import { afterEach, describe, expect, it, vi } from 'vitest';
import type { MessageRecord, ServerDetail } from '../api/records';
import { GatewayClient, RECONNECT_DELAY_MS, type GatewaySocket } from '../gateway/GatewayClient';
import { deferred, fakeEndpoints, makeStore, me, message } from '../testing';
import { createReconnectCatchUp, mergedList, missedMessages } from './reconnectCatchUp';

const at = (id: string, minute: number, extra: Partial<MessageRecord> = {}) =>
  message(id, { created_at: `2025-01-01T10:${String(minute).padStart(2, '0')}:00Z`, ...extra });
const ids = (list: readonly MessageRecord[]) => list.map((m) => m.id);

describe('mergedList', () => {
  it.each([
    ['nothing arrived meanwhile', [at('m1', 1), at('m2', 2)], [at('m3', 3), at('m4', 4)], ['m1', 'm2', 'm3', 'm4']],
    ['a live message arrived after the gap', [at('m1', 1), at('m2', 2), at('m9', 9)], [at('m3', 3), at('m4', 4)], ['m1', 'm2', 'm3', 'm4', 'm9']],
  ])('%s', (_name, held, missed, expected) => {
    expect(ids(mergedList(held, missed, held[1]))).toEqual(expected);
  });
});

describe('missedMessages', () => {
  const held = [at('m1', 1), at('m2', 2)];
  it.each([
    ['the page reaches back to the newest held', held, [at('m1', 1), at('m2', 2), at('m3', 3), at('m4', 4)], ['m3', 'm4']],
    ['more came than a page holds', held, [at('m7', 7), at('m8', 8)], ['m7', 'm8']],
    ['the page also holds older ones the list dropped', [at('m5', 5)], [at('m4', 4), at('m5', 5), at('m6', 6)], ['m6']],
    ['nothing held yet', [], [at('m1', 1), at('m2', 2)], ['m1', 'm2']],
    ['nothing new', held, held, []],
    ['a message twice in the page', held, [at('m2', 2), at('m3', 3), at('m3', 3)], ['m3']],
    ['a held message again after the anchor', held, [at('m2', 2), at('m1', 1), at('m3', 3)], ['m3']],
  ])('%s', (_name, list, page, expected) => {
    expect(ids(missedMessages(list, page))).toEqual(expected);
  });
});

function setup(options: { page?: () => Promise<MessageRecord[]>; away?: boolean } = {}) {
  const t = makeStore();
  const entries: string[] = [];
  t.state().setUser(me);
  const api = fakeEndpoints({
    listMessages: (id: string) => {
      log(`listMessages ${id}`);
      return options.page ? options.page() : Promise.resolve([at('m1', 1), at('m2', 2), at('m3', 3), at('m4', 4), at('m5', 5)]);
    },
    markRead: async (id: string) => void log(`markRead ${id}`),
    getServerDetail: async (id: string) => ({ id, name: `detail ${id}`, channels: [] }) as unknown as ServerDetail,
  });
  function log(entry: string) {
    entries.push(entry);
  }
  const catchUp = createReconnectCatchUp({
    state: t.state,
    api,
    heldMessages: (id) => t.state().messagesByConv[id] ?? [],
    refreshLists: async () => void log('refreshLists'),
    isAway: () => options.away ?? false,
  });
  return Object.assign(t, { log: entries, api, catchUp });
}

describe('catching up after a reconnect', () => {
  it('merges what the open conversation missed once, in order, reads it, then refreshes the lists', async () => {
    const t = setup();
    t.state().setActiveConversation('c1', 'Ayşe');
    t.state().setMessages('c1', [at('m1', 1), at('m2', 2)]);
    await t.catchUp();
    await t.catchUp();
    expect(ids(t.state().messagesByConv.c1)).toEqual(['m1', 'm2', 'm3', 'm4', 'm5']);
    expect(t.log).toEqual(['listMessages c1', 'markRead c1', 'refreshLists', 'listMessages c1', 'refreshLists']);
  });

  it.each([
    ['the user is away from the window', { away: true }, [at('m3', 3)]],
    ['only the user\'s own messages came', {}, [at('m3', 3, { sender_id: me.id })]],
  ])('leaves the conversation unread when %s', async (_name, options, extra) => {
    const t = setup({ ...options, page: async () => [at('m2', 2), ...extra] });
    t.state().setActiveConversation('c1', 'Ayşe');
    t.state().setMessages('c1', [at('m2', 2)]);
    await t.catchUp();
    expect(ids(t.state().messagesByConv.c1)).toEqual(['m2', 'm3']);
    expect(t.log).toEqual(['listMessages c1', 'refreshLists']);
  });

  it.each([
    ['another conversation was opened', (t: ReturnType<typeof setup>) => t.state().setActiveConversation('c2', 'Mert'), ['listMessages c1', 'refreshLists']],
    ['another account signed in', (t: ReturnType<typeof setup>) => t.state().setUser({ ...me, id: 'other' }), ['listMessages c1']],
  ])('drops the answer when %s meanwhile', async (_name, leave, expectedLog) => {
    const answer = deferred<MessageRecord[]>();
    const t = setup({ page: () => answer.promise });
    t.state().setActiveConversation('c1', 'Ayşe');
    t.state().setMessages('c1', [at('m1', 1)]);
    const running = t.catchUp();
    leave(t);
    answer.resolve([at('m1', 1), at('m2', 2)]);
    await running;
    expect(ids(t.state().messagesByConv.c1)).toEqual(['m1']);
    expect(t.log).toEqual(expectedLog);
  });

  it('keeps the gap\'s messages before a live one that arrived while the page was on its way', async () => {
    const answer = deferred<MessageRecord[]>();
    const t = setup({ page: () => answer.promise });
    t.state().setActiveConversation('c1', 'Ayşe');
    t.state().setMessages('c1', [at('m1', 1)]);
    const running = t.catchUp();
    t.state().appendMessage('c1', at('m4', 4));
    answer.resolve([at('m1', 1), at('m2', 2), at('m3', 3), at('m4', 4)]);
    await running;
    expect(ids(t.state().messagesByConv.c1)).toEqual(['m1', 'm2', 'm3', 'm4']);
  });

  it('takes the open server\'s detail again, unless the user has left that server', async () => {
    const t = setup();
    t.state().setActiveServer('s1', null);
    await t.catchUp();
    expect(t.state().activeServerDetail).toMatchObject({ id: 's1', name: 'detail s1' });

    const detail = deferred<ServerDetail>();
    t.api.mocks.getServerDetail.mockImplementationOnce(() => detail.promise);
    const running = t.catchUp();
    t.state().setActiveServer('s2', null);
    detail.resolve({ id: 's1', name: 'late', channels: [] } as unknown as ServerDetail);
    await running;
    expect(t.state().activeServerDetail).toBeNull();
  });

  it('does nothing while nobody is signed in', async () => {
    const t = setup();
    t.state().setActiveConversation('c1', 'Ayşe');
    t.state().resetAll();
    await t.catchUp();
    expect(t.log).toEqual([]);
  });
});

describe('the gateway tells of every opened connection', () => {
  afterEach(() => vi.useRealTimers());

  it('once at the first open and once after each reconnection, never after the listener is removed', () => {
    vi.useFakeTimers();
    const sockets: GatewaySocket[] = [];
    const client = new GatewayClient({
      readAccessToken: () => 'token',
      apiBase: () => 'http://127.0.0.1:8080',
      openSocket: () => {
        const socket = { readyState: 1, onopen: null, onmessage: null, onclose: null, onerror: null, send: () => undefined, close: () => undefined } as GatewaySocket;
        sockets.push(socket);
        return socket;
      },
    });
    const opened = vi.fn();
    const stop = client.onOpen(opened);
    client.connect();
    sockets[0].onopen?.(new Event('open'));
    expect(opened).toHaveBeenCalledTimes(1);
    sockets[0].onclose?.(new Event('close') as CloseEvent);
    vi.advanceTimersByTime(RECONNECT_DELAY_MS);
    sockets[1].onopen?.(new Event('open'));
    expect(opened).toHaveBeenCalledTimes(2);
    stop();
    sockets[1].onclose?.(new Event('close') as CloseEvent);
    vi.advanceTimersByTime(RECONNECT_DELAY_MS);
    sockets[2].onopen?.(new Event('open'));
    expect(opened).toHaveBeenCalledTimes(2);
    client.disconnect();
  });
});
