import { afterEach, describe, expect, it, vi } from 'vitest';
import type { MessageRecord, ServerDetail } from '../api/records';
import { GatewayClient, RECONNECT_DELAY_MS, type GatewaySocket } from '../gateway/GatewayClient';
import { deferred, fakeEndpoints, makeStore, me, message } from '../testing';
import { caughtUpList, createReconnectCatchUp, createSyncAnchors, type SyncAnchors } from './reconnectCatchUp';

const at = (id: string, minute: number, extra: Partial<MessageRecord> = {}) =>
  message(id, { created_at: `2025-01-01T10:${String(minute).padStart(2, '0')}:00Z`, ...extra });
const ids = (list: readonly MessageRecord[]) => list.map((m) => m.id);

describe('caughtUpList', () => {
  const own = (id: string, minute: number) => at(id, minute, { sender_id: me.id });
  type Case = {
    held: MessageRecord[];
    page: MessageRecord[];
    anchor?: string;
    pageSize?: number;
    /** Held now but not when the catch-up started (live during the request). */
    arrivedLive?: string[];
    /** Held at the start but removed live during the request. */
    removedLive?: string[];
    list: string[];
    missed: string[];
    gap: string | null;
  };
  it.each<[string, Case]>([
    ['others wrote, then the user sent by REST during the drop', {
      held: [at('m1', 1), at('m2', 2), own('s6', 6)], anchor: 'm2',
      page: [at('m1', 1), at('m2', 2), at('a3', 3), at('a4', 4), at('a5', 5), own('s6', 6)],
      list: ['m1', 'm2', 'a3', 'a4', 'a5', 's6'], missed: ['a3', 'a4', 'a5'], gap: null,
    }],
    ['a message deleted during the drop, the page reaching the whole conversation', {
      held: [at('m1', 1), at('m2', 2), at('m3', 3)], anchor: 'm3',
      page: [at('m1', 1), at('m3', 3)],
      list: ['m1', 'm3'], missed: [], gap: null,
    }],
    ['a full page: held ones older than its reach stay, deleted ones within it go', {
      held: [at('m1', 1), at('m2', 2), at('m3', 3), at('m4', 4)], anchor: 'm4', pageSize: 3,
      page: [at('m2', 2), at('m4', 4), at('m5', 5)],
      list: ['m1', 'm2', 'm4', 'm5'], missed: ['m5'], gap: null,
    }],
    ['more came than a page holds', {
      held: [at('m1', 1), at('m2', 2)], anchor: 'm2', pageSize: 3,
      page: [at('m6', 6), at('m7', 7), at('m8', 8)],
      list: ['m1', 'm2', 'm6', 'm7', 'm8'], missed: ['m6', 'm7', 'm8'], gap: 'm6',
    }],
    ['the user\'s own send is in the page but older messages of others are not', {
      held: [at('m1', 1), at('m2', 2), own('s5', 5)], anchor: 'm2', pageSize: 3,
      page: [at('a4', 4), own('s5', 5), at('a6', 6)],
      list: ['m1', 'm2', 'a4', 's5', 'a6'], missed: ['a4', 'a6'], gap: 'a4',
    }],
    ['the user\'s own send lies within the gap', {
      held: [at('m1', 1), at('m2', 2), own('s3', 3)], anchor: 'm2', pageSize: 3,
      page: [at('a6', 6), at('a7', 7), at('a8', 8)],
      list: ['m1', 'm2', 's3', 'a6', 'a7', 'a8'], missed: ['a6', 'a7', 'a8'], gap: 'a6',
    }],
    ['a full page that still reaches the anchor', {
      held: [at('m1', 1), at('m2', 2)], anchor: 'm2', pageSize: 3,
      page: [at('m2', 2), at('m3', 3), at('m4', 4)],
      list: ['m1', 'm2', 'm3', 'm4'], missed: ['m3', 'm4'], gap: null,
    }],
    ['nothing held before the drop', {
      held: [], pageSize: 3,
      page: [at('m6', 6), at('m7', 7), at('m8', 8)],
      list: ['m6', 'm7', 'm8'], missed: ['m6', 'm7', 'm8'], gap: null,
    }],
    ['a live message arrived while the page was on its way', {
      held: [at('m1', 1), at('m9', 9)], anchor: 'm1', arrivedLive: ['m9'],
      page: [at('m1', 1), at('m2', 2)],
      list: ['m1', 'm2', 'm9'], missed: ['m2'], gap: null,
    }],
    ['a message deleted live while the page was on its way', {
      held: [at('m1', 1), at('m2', 2)], anchor: 'm2', removedLive: ['m2'],
      page: [at('m1', 1), at('m2', 2)],
      list: ['m1'], missed: [], gap: null,
    }],
    ['a message twice in the page, and out of order', {
      held: [at('m1', 1)], anchor: 'm1',
      page: [at('m3', 3), at('m1', 1), at('m2', 2), at('m3', 3)],
      list: ['m1', 'm2', 'm3'], missed: ['m2', 'm3'], gap: null,
    }],
  ])('%s', (_name, c) => {
    const removed = new Set(c.removedLive ?? []);
    const live = new Set(c.arrivedLive ?? []);
    const heldAtStart = new Set([...c.held.map((m) => m.id).filter((id) => !live.has(id)), ...removed]);
    const anchor = c.held.find((m) => m.id === c.anchor);
    const caught = caughtUpList({ heldAtStart, held: c.held.filter((m) => !removed.has(m.id)), page: c.page, anchor, pageSize: c.pageSize });
    expect(ids(caught.list)).toEqual(c.list);
    expect(ids(caught.missed).sort()).toEqual(c.missed);
    expect(caught.gapBefore).toBe(c.gap);
  });

  it('takes contents, edits, reactions and receipts from the page, keeping held messages the page left unchanged', () => {
    const kept = at('m1', 1);
    const held = [kept, at('m2', 2, { content: 'eski' }), at('m3', 3)];
    const page = [
      at('m1', 1),
      at('m2', 2, { content: 'yeni', is_edited: true }),
      at('m3', 3, { reactions: [{ emoji_key: '🔥', count: 1, reacted_by_me: false }], delivered_count: 1, read_count: 1 }),
    ];
    const caught = caughtUpList({
      heldAtStart: new Set(ids(held)),
      held,
      page,
      anchor: kept,
      same: (a, b) => JSON.stringify(a) === JSON.stringify(b),
    });
    expect(caught.list[0]).toBe(kept);
    expect(caught.list[1]).toMatchObject({ content: 'yeni', is_edited: true });
    expect(caught.list[2]).toMatchObject({ reactions: [{ emoji_key: '🔥', count: 1 }], read_count: 1 });
  });
});

describe('sync anchors', () => {
  it.each<[string, (a: SyncAnchors) => void, string | undefined]>([
    ['nothing known', () => undefined, undefined],
    ['the newest of a list answer', (a) => a.noteListed('c1', [at('m1', 1), at('m3', 3), at('m2', 2)]), 'm3'],
    ['a live message after the list', (a) => { a.noteListed('c1', [at('m1', 1)]); a.noteDelivered('c1', at('m2', 2)); }, 'm2'],
    ['a late, older delivery never moves it back', (a) => { a.noteDelivered('c1', at('m5', 5)); a.noteDelivered('c1', at('m4', 4)); }, 'm5'],
    ['an empty answer leaves it', (a) => { a.noteDelivered('c1', at('m5', 5)); a.noteListed('c1', []); }, 'm5'],
    ['another conversation\'s messages', (a) => a.noteDelivered('c2', at('m9', 9)), undefined],
    ['cleared', (a) => { a.noteDelivered('c1', at('m5', 5)); a.clear(); }, undefined],
  ])('%s', (_name, feed, expected) => {
    const anchors = createSyncAnchors();
    feed(anchors);
    expect(anchors.anchorOf('c1')?.id).toBe(expected);
  });
});

function setup(options: { page?: () => Promise<MessageRecord[]>; away?: boolean; lists?: boolean[] } = {}) {
  const t = makeStore();
  const lists = [...(options.lists ?? [])];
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
  const anchors = createSyncAnchors();
  const catchUp = createReconnectCatchUp({
    state: t.state,
    api,
    heldMessages: (id) => t.state().messagesByConv[id] ?? [],
    anchors,
    reloadPins: async (id) => void log(`reloadPins ${id}`),
    refreshLists: async () => {
      log('refreshLists');
      return lists.shift() ?? true;
    },
    isAway: () => options.away ?? false,
  });
  return Object.assign(t, { log: entries, api, catchUp, anchors });
}

describe('catching up after a reconnect', () => {
  it('merges what the open conversation missed once, in order, reads it, then refreshes the lists', async () => {
    const t = setup();
    t.state().setActiveConversation('c1', 'Ayşe');
    t.state().setMessages('c1', [at('m1', 1), at('m2', 2)]);
    await t.catchUp();
    await t.catchUp();
    expect(ids(t.state().messagesByConv.c1)).toEqual(['m1', 'm2', 'm3', 'm4', 'm5']);
    expect(t.log).toEqual(['reloadPins c1', 'listMessages c1', 'markRead c1', 'refreshLists', 'reloadPins c1', 'listMessages c1', 'refreshLists']);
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
    expect(t.log).toEqual(['reloadPins c1', 'listMessages c1', 'refreshLists']);
  });

  it.each([
    ['another conversation was opened', (t: ReturnType<typeof setup>) => t.state().setActiveConversation('c2', 'Mert'), ['reloadPins c1', 'listMessages c1', 'refreshLists']],
    ['another account signed in', (t: ReturnType<typeof setup>) => t.state().setUser({ ...me, id: 'other' }), ['reloadPins c1', 'listMessages c1']],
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

  it('anchors on the last message the gateway delivered, not on the user\'s own send by REST, and keeps a gap marked', async () => {
    // A full page: 59 messages of others after a gap, with the user's own send among them.
    const later = (id: string, second: number, extra: Partial<MessageRecord> = {}) =>
      message(id, { created_at: `2025-01-01T11:${String(Math.floor(second / 60)).padStart(2, '0')}:${String(second % 60).padStart(2, '0')}Z`, ...extra });
    const own = later('s7', 7, { sender_id: me.id });
    const others = Array.from({ length: 59 }, (_, i) => later(`a${i + 10}`, i + 10));
    const fullPage = [later('a6', 6), own, ...others.slice(0, 58)];
    const t = setup({ page: async () => fullPage });
    t.state().setActiveConversation('c1', 'Ayşe');
    t.state().setMessages('c1', [at('m1', 1), at('m2', 2)]);
    t.anchors.noteListed('c1', [at('m1', 1), at('m2', 2)]);
    t.state().appendMessage('c1', own);
    await t.catchUp();
    expect(ids(t.state().messagesByConv.c1)).toEqual(['m1', 'm2', ...ids(fullPage)]);
    expect(t.state().messageGaps.c1).toBe('a6');
    expect(t.anchors.anchorOf('c1')?.id).toBe('a67');

    // The next reconnect finds nothing new: the gap stays where it was.
    await t.catchUp();
    expect(t.state().messageGaps.c1).toBe('a6');
    // Opening the conversation again shows the service's newest messages and no gap.
    t.state().setMessages('c1', fullPage);
    expect(t.state().messageGaps.c1).toBeUndefined();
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

  it.each<[string, Parameters<typeof setup>[0], (t: ReturnType<typeof setup>) => void, boolean]>([
    ['everything came back', {}, () => undefined, true],
    ['the page could not be had', { page: () => Promise.reject(new TypeError('Failed to fetch')) }, () => undefined, false],
    ['the lists could not be had', { lists: [false] }, () => undefined, false],
    [
      "the server's detail could not be had",
      {},
      (t) => vi.mocked(t.api.getServerDetail).mockRejectedValueOnce(new TypeError('Failed to fetch')),
      false,
    ],
    ['nobody is signed in any more', { page: () => Promise.reject(new TypeError('Failed to fetch')) }, (t) => t.state().resetAll(), true],
  ])('answers whether it is done, so a failed one is run again: %s', async (_name, options, before, done) => {
    const t = setup(options);
    t.state().setActiveConversation('c1', 'Ayşe');
    t.state().setActiveServer('s1', null);
    before(t);
    expect(await t.catchUp()).toBe(done);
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
      random: () => 0.5,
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
