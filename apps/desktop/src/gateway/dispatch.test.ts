import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ConversationSummary, FriendEntry, MessageRecord, UserRecord } from '../api/records';
import type { IncomingCall, OutgoingCall } from '../store';
import { fakeDispatchContext, makeStore, me, message } from '../testing';
import { GATEWAY_HANDLERS } from '../shell/gatewayHandlerTable';
import { DELIVERY_WINDOW_MS } from '../features/conversation/deliveryConfirmations';
import { MESSAGE_NOTICE_GAP_MS } from '../features/conversation/gatewayHandlers';
import { ANNOUNCED_TEXT_MAX } from '../features/conversation/conversationRows';
import { assembleHandlers, createDispatcher, createGatewaySubscriptions, installGatewayDispatch, type GatewayHandlerTable } from './dispatch';
import type { GatewayEvent } from './gatewayMessages';

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

const flush = () => vi.advanceTimersByTimeAsync(0);

function setup(options: { away?: boolean; api?: Record<string, (...args: never[]) => unknown> } = {}) {
  const { store, state } = makeStore();
  state().setUser(me);
  // The user holds c1 and c2; messages elsewhere are not theirs to confirm.
  const held: ConversationSummary[] = ['c1', 'c2'].map((id) => ({ id, kind: 'dm', title: null, members: [], unread_count: 0, last_message_preview: null }));
  state().setConversations(held);
  const api = {
    listConversations: vi.fn(async () => held),
    listFriends: vi.fn(async () => [] as FriendEntry[]),
    markDelivered: vi.fn(async () => undefined),
    markRead: vi.fn(async () => undefined),
    getMe: vi.fn(async () => ({ ...me, display_name: 'Ada (yeni)' }) as UserRecord),
    ...options.api,
  };
  const fake = fakeDispatchContext(store, api as never, { away: options.away });
  const dispatch = createDispatcher(GATEWAY_HANDLERS, fake.ctx);
  const send = (event: unknown) => dispatch(event as GatewayEvent);
  return { ...fake, api, state, store, send };
}

describe('dispatch mechanism', () => {
  it('routes each type to its handler and ignores unknown types and junk', () => {
    const seen: string[] = [];
    const table: GatewayHandlerTable = { 'user.updated': () => void seen.push('user'), pong: () => void seen.push('pong') };
    const { ctx } = fakeDispatchContext(makeStore().store, {});
    const dispatch = createDispatcher(table, ctx);
    for (const event of [{ type: 'pong', ts: 1 }, { type: 'no.such' }, null, 7, { type: 'user.updated' }]) dispatch(event as GatewayEvent);
    expect(seen).toEqual(['pong', 'user']);
  });

  it.each([
    ['a synchronous throw', () => {
      throw new Error('boom');
    }],
    ['an asynchronous rejection', async () => {
      throw new Error('boom');
    }],
  ])('%s is reported with its type and later messages go on', async (_name, failing) => {
    const reports: [string, unknown][] = [];
    const handled: string[] = [];
    const table = { 'message.deleted': failing, 'user.updated': () => void handled.push('next') } as GatewayHandlerTable;
    const { ctx } = fakeDispatchContext(makeStore().store, {});
    const dispatch = createDispatcher(table, ctx, (type, error) => reports.push([type, error]));
    expect(() => dispatch({ type: 'message.deleted' } as GatewayEvent)).not.toThrow();
    dispatch({ type: 'user.updated' });
    await flush();
    expect(reports).toEqual([['message.deleted', new Error('boom')]]);
    expect(handled).toEqual(['next']);
  });

  it('refuses two handlers for one type', () => {
    expect(() => assembleHandlers([{ pong: () => undefined }, { pong: () => undefined }])).toThrow('two gateway handlers for "pong"');
  });

  it('installing adds one listener; removing it also cancels pending typing marks', () => {
    const { store, state } = makeStore();
    state().setActiveConversation('c1', 'Zeynep');
    const listeners = new Set<(e: GatewayEvent) => void>();
    const source = { onEvent: (l: (e: GatewayEvent) => void) => (listeners.add(l), () => void listeners.delete(l)) };
    const remove = installGatewayDispatch(source, (timers) => {
      const { ctx } = fakeDispatchContext(store, {});
      return { ...ctx, restartTimer: timers.restart, cancelTimer: timers.cancel };
    }, { table: GATEWAY_HANDLERS, schedule: (run) => run() });
    expect(listeners.size).toBe(1);
    [...listeners][0]({ type: 'typing.start', conversation_id: 'c1', user_id: 'u2' });
    expect(state().typingByConv.c1).toEqual(['u2']);
    remove();
    expect(listeners.size).toBe(0);
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe('shared event types', () => {
  /** A source the test pushes events into, with the dispatch installed on it. */
  function installed(table: GatewayHandlerTable) {
    const heard: string[] = [];
    const reports: string[] = [];
    const listeners = new Set<(e: GatewayEvent) => void>();
    const source = { onEvent: (l: (e: GatewayEvent) => void) => (listeners.add(l), () => void listeners.delete(l)) };
    const subscriptions = createGatewaySubscriptions();
    const { ctx } = fakeDispatchContext(makeStore().store, {});
    const remove = installGatewayDispatch(source, () => ({ ...ctx, subscribe: subscriptions.subscribe }), {
      table,
      subscriptions,
      report: (type) => void reports.push(type),
      schedule: (run) => run(),
    });
    const push = (event: unknown) => listeners.forEach((l) => l(event as GatewayEvent));
    return { heard, reports, subscriptions, push, remove };
  }
  const collab = (room_id: string) => ({ type: 'room.collab', room_id, kind: 'soundboard', payload: { pad: 'gg' } });

  it('every listener of a type hears it after the handler; one that throws is reported and stops no other', () => {
    const t = installed({ 'room.collab': (e) => void t.heard.push(`handler ${e.room_id}`) });
    t.subscriptions.subscribe('room.collab', () => {
      throw new Error('boom');
    });
    t.subscriptions.subscribe('room.collab', (e) => void t.heard.push(`listener ${e.room_id}`));
    t.push(collab('r1'));
    t.push({ type: 'user.updated' });
    expect(t.heard).toEqual(['handler r1', 'listener r1']);
    expect(t.reports).toEqual(['room.collab']);
  });

  it('a stopped listener, even the same function subscribed twice, hears nothing more; a removed dispatch hands nothing on', () => {
    const t = installed({});
    const listener = (e: { room_id: string }) => void t.heard.push(e.room_id);
    const stopFirst = t.subscriptions.subscribe('room.collab', listener);
    const stopSecond = t.subscriptions.subscribe('room.collab', listener);
    t.push(collab('r1'));
    stopFirst();
    t.push(collab('r2'));
    t.remove();
    t.push(collab('r3'));
    stopSecond();
    expect(t.heard).toEqual(['r1', 'r1', 'r2']);
    expect(t.subscriptions.count()).toBe(0);
  });
});

describe('message.created', () => {
  type Case = {
    name: string;
    message: Partial<MessageRecord>;
    active?: string;
    away?: boolean;
    streamer?: boolean;
    tone: boolean;
    notice: string | null;
    read: boolean;
  };
  const cases: Case[] = [
    { name: 'from someone, another conversation', message: {}, active: 'c9', tone: true, notice: 'message m1', read: false },
    { name: 'from someone, the open conversation, window focused', message: {}, active: 'c1', tone: true, notice: null, read: true },
    { name: 'from someone, the open conversation, window away', message: {}, active: 'c1', away: true, tone: true, notice: 'message m1', read: false },
    { name: 'silent message', message: { content: '🔕 [Sessiz] psst' }, active: 'c9', tone: false, notice: '🔕 [Sessiz] psst', read: false },
    { name: 'streamer mode', message: {}, active: 'c9', streamer: true, tone: false, notice: 'message m1', read: false },
    { name: 'a voice note without text', message: { content: '  ', message_type: 'voice_note' }, active: 'c9', tone: true, notice: '🎤 Sesli mesaj gönderdi', read: false },
    { name: 'a file without text', message: { content: '', message_type: 'media' }, active: 'c9', tone: true, notice: '📎 Dosya gönderdi', read: false },
  ];

  it.each(cases)('$name', async (c) => {
    const t = setup({ away: c.away });
    if (c.active) t.state().setActiveConversation(c.active, 'x');
    if (c.streamer) t.state().patchClientPrefs({ streamerMode: true });
    t.send({ type: 'message.created', message: message('m1', { sender_display_name: 'Zeynep', ...c.message }) });
    await flush();
    expect(t.state().messagesByConv.c1.map((m) => m.id)).toEqual(['m1']);
    expect(t.record.tones).toEqual(c.tone ? ['message'] : []);
    await vi.advanceTimersByTimeAsync(DELIVERY_WINDOW_MS);
    expect(t.api.markDelivered.mock.calls).toEqual([['m1']]);
    expect(t.state().notice?.body ?? null).toBe(c.notice);
    expect(t.record.notifications.map((n) => n.title)).toEqual(c.notice ? ['Tomiza — Zeynep'] : []);
    expect(t.api.markRead).toHaveBeenCalledTimes(c.read ? 1 : 0);
    expect(t.api.listConversations).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['the own user (another device)', 'me'],
    ['no sender', null],
  ])('from %s: no tone, no notice, no receipt; the list still refreshes', async (_name, sender) => {
    const t = setup();
    t.send({ type: 'message.created', message: message('m1', { sender_id: sender }) });
    await flush();
    expect(t.record.tones).toEqual([]);
    expect(t.state().notice).toBeNull();
    expect(t.api.markDelivered).not.toHaveBeenCalled();
    expect(t.api.listConversations).toHaveBeenCalledTimes(1);
  });

  it('a flood into conversations the user does not have builds no message lists; a held one still gets its message', async () => {
    const t = setup();
    for (let i = 0; i < 500; i += 1) t.send({ type: 'message.created', message: message(`x${i}`, { conversation_id: `stranger-${i}` }) });
    t.send({ type: 'message.created', message: message('m1', { conversation_id: 'c2' }) });
    await flush();
    expect(Object.keys(t.state().messagesByConv)).toEqual(['c2']);
    // A list already loaded takes messages whether or not the conversation is still listed.
    t.state().setMessages('old', []);
    t.send({ type: 'message.created', message: message('m2', { conversation_id: 'old' }) });
    expect(t.state().messagesByConv.old.map((m) => m.id)).toEqual(['m2']);
  });

  type HeldCheck = (state: ReturnType<typeof setup>['state']) => unknown;
  it.each<[string, (conversationId: string) => Record<string, unknown>, HeldCheck, unknown]>([
    ['edits', (c) => ({ type: 'message.updated', conversation_id: c, message_id: 'x1', content: 'düzeltme' }), (state) => state().messagesByConv.c1.map((m) => m.content), ['düzeltme']],
    ['deletes', (c) => ({ type: 'message.deleted', conversation_id: c, message_id: 'x1' }), (state) => state().messagesByConv.c1, []],
    ['typing marks', (c) => ({ type: 'typing.start', conversation_id: c, user_id: 'u2' }), (state) => state().typingByConv.c1, ['u2']],
  ])('a flood of %s for conversations the user does not have builds nothing; a held one still takes its own', async (_name, event, held, expected) => {
    const t = setup();
    t.state().setMessages('c1', [message('x1', { conversation_id: 'c1' })]);
    for (let i = 0; i < 500; i += 1) t.send(event(`stranger-${i}`));
    t.send(event('c1'));
    await flush();
    expect(Object.keys(t.state().messagesByConv)).toEqual(['c1']);
    expect(Object.keys(t.state().typingByConv).filter((id) => id !== 'c1')).toEqual([]);
    expect(held(t.state)).toEqual(expected);
    t.timers.cancelAll();
  });

  it.each([
    ['a burst rings once', [0, 0, 10, 249], ['message']],
    ['messages a moment apart ring each', [0, 250, 600], ['message', 'message', 'message']],
    ['a clock set back rings again', [1_000, 0], ['message', 'message']],
  ])('%s', async (_name, times, tones) => {
    const t = setup();
    const start = t.clock.value;
    times.forEach((at, i) => {
      t.clock.value = start + at;
      t.send({ type: 'message.created', message: message(`m${i}`) });
    });
    expect(t.record.tones).toEqual(tones);
  });

  it('a burst refreshes the list, and reads the open conversation, once more after the running request, not once per message', async () => {
    const t = setup();
    t.state().setActiveConversation('c1', 'Zeynep');
    for (let i = 0; i < 50; i += 1) t.send({ type: 'message.created', message: message(`m${i}`) });
    await flush();
    await flush();
    expect(t.api.listConversations).toHaveBeenCalledTimes(2);
    expect(t.api.markRead).toHaveBeenCalledTimes(2);
    await vi.advanceTimersByTimeAsync(DELIVERY_WINDOW_MS);
    // Delivery stands for the earlier messages too: the newest one is confirmed.
    expect(t.api.markDelivered.mock.calls).toEqual([['m49']]);
  });

  it('a burst shows its first notice at once and its newest when the gap ends, not one per message', async () => {
    const t = setup();
    const shown: (string | undefined)[] = [];
    t.store.subscribe((now, before) => now.notice !== before.notice && shown.push(now.notice?.id));
    for (let i = 0; i < 100; i += 1) t.send({ type: 'message.created', message: message(`m${i}`, { conversation_id: `c${(i % 2) + 1}` }) });
    expect(shown).toEqual(['m0']);
    await vi.advanceTimersByTimeAsync(MESSAGE_NOTICE_GAP_MS);
    expect(shown).toEqual(['m0', 'm99']);
    // The burst over, the next message a gap later shows at once.
    await vi.advanceTimersByTimeAsync(MESSAGE_NOTICE_GAP_MS);
    t.send({ type: 'message.created', message: message('m100') });
    expect(shown).toEqual(['m0', 'm99', 'm100']);
    expect(t.record.notifications).toHaveLength(101);
  });

  const megabyte = 'a'.repeat(1_000_000);
  const longName = 'Z'.repeat(10_000);
  it.each([
    ['a message', { type: 'message.created', message: message('m1', { conversation_id: 'c2', content: megabyte, sender_display_name: longName }) }],
    ['an announcement', { type: 'system.announcement', title: longName, message: megabyte }],
    ['a friend request', { type: 'friend.updated', actor_id: 'u2', actor_display_name: longName, status: 'pending' }],
    ['a gift', { type: 'market.gift_received', from_username: longName, item_title: 'Çerçeve', note: megabyte }],
  ] as [string, GatewayEvent][])('%s of a megabyte or a name of ten thousand characters makes a notice and a notification of a few lines', (_what, event) => {
    const t = setup();
    t.send(event);
    const notice = t.state().notice!;
    const [shown] = t.record.notifications;
    for (const text of [notice.title, notice.body, shown.title, shown.body]) expect(text.length).toBeLessThanOrEqual(ANNOUNCED_TEXT_MAX + 1);
    expect(`${notice.title} ${notice.body}`).toMatch(/(ZZZ|aaa)…/);
  });

  it("a burst's newest notice is left out when the user opened its conversation meanwhile", async () => {
    const t = setup();
    t.send({ type: 'message.created', message: message('m1', { conversation_id: 'c1' }) });
    t.send({ type: 'message.created', message: message('m2', { conversation_id: 'c2' }) });
    t.state().setActiveConversation('c2', 'x');
    await vi.advanceTimersByTimeAsync(MESSAGE_NOTICE_GAP_MS);
    expect(t.state().notice?.id).toBe('m1');
    t.send({ type: 'message.created', message: message('m3', { conversation_id: 'c1' }) });
    expect(t.state().notice?.id).toBe('m3');
  });

  it('the notice title falls back to the user name, then to "Yeni Mesaj"; the click opens the conversation from home', async () => {
    const t = setup();
    t.state().setActiveServer('s1', null);
    t.send({ type: 'message.created', message: message('m1', { sender_username: 'zeynep' }) });
    t.send({ type: 'message.created', message: message('m2', { conversation_id: 'c2' }) });
    expect(t.record.notifications.map((n) => n.title)).toEqual(['Tomiza — zeynep', 'Tomiza — Yeni Mesaj']);
    t.record.notifications[0].onClick?.();
    expect(t.state().activeServerId).toBeNull();
    expect(t.ctx.nav.openConversation).toHaveBeenCalledWith('c1', 'zeynep');
  });
});

describe('typing.start', () => {
  it('one mark per user and conversation, restarted by each typing.start', () => {
    const t = setup();
    const typing = () => ({ type: 'typing.start', conversation_id: 'c1', user_id: 'u2' });
    t.send(typing());
    vi.advanceTimersByTime(3_000);
    t.send(typing());
    vi.advanceTimersByTime(3_499);
    expect(t.state().typingByConv.c1).toEqual(['u2']);
    vi.advanceTimersByTime(1);
    expect(t.state().typingByConv.c1).toEqual([]);
  });

  it("the user's next message ends the mark at once, and no timer is left", () => {
    const t = setup();
    t.send({ type: 'typing.start', conversation_id: 'c1', user_id: 'u2' });
    t.send({ type: 'typing.start', conversation_id: 'c1', user_id: 'u3' });
    t.send({ type: 'message.created', message: message('m1', { sender_id: 'u2' }) });
    expect(t.state().typingByConv.c1).toEqual(['u3']);
    t.timers.cancelAll();
  });
});

describe('the other rows', () => {
  it.each([
    ['message.updated', { conversation_id: 'c1', message_id: 'm1', content: 'yeni' }, (s: ReturnType<typeof setup>['state']) => s().messagesByConv.c1[0].content, 'yeni'],
    ['message.deleted', { conversation_id: 'c1', message_id: 'm1' }, (s: ReturnType<typeof setup>['state']) => s().messagesByConv.c1.length, 0],
    ['message.receipt', { conversation_id: 'c1', message_id: 'x', state: 'read' }, (s: ReturnType<typeof setup>['state']) => s().messagesByConv.c1[0].read_count, 1],
    [
      'message.reaction',
      { conversation_id: 'c1', message_id: 'm1', user_id: 'u2', emoji_key: '🔥', action: 'add' },
      (s: ReturnType<typeof setup>['state']) => s().messagesByConv.c1[0].reactions.length,
      1,
    ],
    [
      'user.cosmetics_updated',
      { cosmetics: { user_id: 'u2', avatar_frame_css: 'cyber-neon' } },
      (s: ReturnType<typeof setup>['state']) => s().cosmeticsByUser.u2?.avatar_frame_css,
      'cyber-neon',
    ],
  ])('%s reaches the store', (type, fields, read, expected) => {
    const t = setup();
    t.state().setMessages('c1', [message('m1')]);
    t.send({ type, ...fields });
    expect(read(t.state)).toEqual(expected);
  });

  it.each([
    ['my own receipt from another client clears the badge and changes no tick', () => me.id, 0, 0],
    ["another user's receipt marks my messages read and leaves my badge", () => 'u2', 3, 1],
    ['a receipt naming no reader marks the messages read', () => undefined, 3, 1],
  ])('message.receipt: %s', (_name, reader, unread, readCount) => {
    const t = setup();
    const summary: ConversationSummary = { id: 'c1', kind: 'dm', title: null, members: [], unread_count: 3, last_message_preview: '' };
    t.state().setConversations([summary, { ...summary, id: 'c2' }]);
    t.state().setMessages('c1', [message('m1', { sender_id: me.id })]);
    t.send({ type: 'message.receipt', conversation_id: 'c1', message_id: 'm1', state: 'read', user_id: reader() });
    expect(t.state().conversations.map((c) => c.unread_count)).toEqual([unread, 3]);
    expect(t.state().messagesByConv.c1[0].read_count).toBe(readCount);
  });

  it('message.deleted takes a pinned message out of the open pin list and brings the list previews up to date', async () => {
    const fresh: ConversationSummary[] = [{ id: 'c1', kind: 'dm', title: null, members: [], unread_count: 0, last_message_preview: 'önceki mesaj' }];
    const t = setup({ api: { listConversations: async () => fresh } });
    t.state().setActiveConversation('c1', null);
    t.state().setMessages('c1', [message('m1'), message('m2')]);
    t.state().setPins([
      { message_id: 'm2', sender_display_name: 'Ada', preview_text: 'sabitlenen' },
      { message_id: 'm1', sender_display_name: 'Ada', preview_text: 'kalan' },
    ]);
    t.send({ type: 'message.deleted', conversation_id: 'c1', message_id: 'm2' });
    expect(t.state().pins.map((pin) => pin.message_id)).toEqual(['m1']);
    await flush();
    expect(t.state().conversations).toBe(fresh);
  });

  it('wallet.updated shows the amount with Turkish grouping, unscaled', () => {
    const t = setup();
    t.send({ type: 'wallet.updated', balance_kurus: 12500 });
    expect(t.state().toast).toEqual({ kind: 'success', text: '💎 T-Kristal bakiyen güncellendi: 12.500 T-Kristal' });
  });

  it.each([
    ['accepted', 'accepted', 'Arkadaşlık Kabul Edildi', 'Zeynep arkadaşlık isteğini kabul etti!'],
    ['a new request without a name', 'pending', 'Yeni Arkadaşlık İsteği', 'Bir kullanıcı sana arkadaşlık isteği gönderdi.'],
  ])('friend.updated %s', async (_name, status, title, body) => {
    const friends = [{ id: 'f1' } as FriendEntry];
    const t = setup({ api: { listFriends: async () => friends } });
    t.send({ type: 'friend.updated', actor_id: 'u2', actor_display_name: status === 'accepted' ? 'Zeynep' : '', status });
    await flush();
    expect(t.state().friends).toBe(friends);
    expect(t.record.tones).toEqual(['message']);
    expect(t.state().notice).toMatchObject({ title, body, openFriendsModal: true });
    t.record.notifications[0].onClick?.();
    expect(t.state().modal).toBe('friends');
  });

  it('friend.updated caused by the own user only refreshes the lists', async () => {
    const t = setup();
    t.send({ type: 'friend.updated', actor_id: 'me', actor_display_name: 'Ada', status: 'accepted' });
    await flush();
    expect(t.api.listFriends).toHaveBeenCalled();
    expect(t.record.tones).toEqual([]);
    expect(t.state().notice).toBeNull();
  });

  it('market.gift_received: tone, notice with the note, notification to the market, fresh user', async () => {
    const t = setup();
    t.send({ type: 'market.gift_received', from_username: 'mert', item_title: 'Neon Çerçeve', note: 'iyi oyunlar' });
    await flush();
    expect(t.state().notice?.body).toBe('🎁 @mert sana "Neon Çerçeve" hediye etti! Not: "iyi oyunlar"');
    expect(t.record.notifications[0].title).toBe('Tomiza Market — Hediye Geldi!');
    expect(t.state().user?.display_name).toBe('Ada (yeni)');
  });

  it.each([
    ['succeeds', async () => ({ ...me, system_role: 'admin' }), 'admin', true],
    ['fails', async () => Promise.reject(new Error('x')), 'user', false],
  ])('user.updated when getMe %s', async (_name, getMe, role, toast) => {
    const t = setup({ api: { getMe } });
    t.send({ type: 'user.updated' });
    await flush();
    expect(t.state().user?.system_role).toBe(role);
    expect(t.state().toast?.text ?? null).toBe(toast ? 'Hesap yetkilerin canlı olarak güncellendi!' : null);
  });

  it.each([
    ['with a download address', 'https://dl/x.exe', 'Hızlı', 1, 'Hızlı'],
    ['without one', '', '', 0, 'Yeni sürüm arka planda hazırlanıyor.'],
  ])('system.update_available %s', (_name, url, announcement, staged, body) => {
    const t = setup();
    t.send({ type: 'system.update_available', latest_version: '0.4.0', download_url: url, announcement });
    expect(t.record.staged).toHaveLength(staged);
    expect(t.state().notice).toEqual({ id: 'upd-1700000000000', title: '🚀 Tomiza v0.4.0 Güncellemesi Yayınlandı!', body });
    expect(t.record.tones).toEqual([]);
  });

  it('system.announcement: tone, notice and a notification without a click action', () => {
    const t = setup();
    t.send({ type: 'system.announcement', title: 'Bakım', message: 'Gece 3te' });
    expect(t.record.tones).toEqual(['message']);
    expect(t.state().notice).toMatchObject({ id: 'sys-1700000000000', title: 'Bakım', body: 'Gece 3te' });
    expect(t.record.notifications).toEqual([{ title: 'Tomiza Duyuru — Bakım', body: 'Gece 3te', onClick: undefined }]);
  });

  it.each([
    ['a reason', 'Hesap askıya alındı.', 'Hesap askıya alındı.'],
    ['no reason', '', 'Oturumunuz yönetici tarafından sonlandırıldı.'],
  ])('session.terminated with %s ends the session and says why', (_name, reason, text) => {
    const t = setup();
    t.send({ type: 'session.terminated', reason });
    expect(t.record.sessionsEnded).toBe(1);
    expect(t.state().user).toBeNull();
    expect(t.state().toast).toEqual({ kind: 'error', text });
  });
});

describe('call.signal', () => {
  const incoming: IncomingCall = { conversationId: 'c1', callerId: 'u2', callerName: 'Zeynep', callerAvatar: null, video: false };
  const outgoing: OutgoingCall = { conversationId: 'c1', targetLabel: 'Zeynep', video: false };
  type Case = {
    name: string;
    signal: Record<string, unknown>;
    before: { incoming?: IncomingCall; outgoing?: OutgoingCall };
    incoming: 'kept' | 'cleared' | 'set' | 'none';
    outgoing: 'kept' | 'cleared' | 'none';
    tones: string[];
    toast: string | null;
  };
  const cases: Case[] = [
    { name: 'a ring rings and shows the caller', signal: { action: 'ring', caller_id: 'u2', caller_name: 'Zeynep', video: true }, before: {}, incoming: 'set', outgoing: 'none', tones: ['ringtone'], toast: null },
    { name: 'a ring of the own call from another device is ignored', signal: { action: 'ring', caller_id: 'me', caller_name: 'Ada' }, before: {}, incoming: 'none', outgoing: 'none', tones: [], toast: null },
    { name: 'an accept of the call being rung connects', signal: { action: 'accept', caller_id: 'u2', caller_name: 'Zeynep' }, before: { outgoing }, incoming: 'none', outgoing: 'cleared', tones: ['chime'], toast: '🔔 Zeynep aramayı yanıtladı!' },
    { name: 'an accept for another conversation changes nothing', signal: { action: 'accept', conversation_id: 'c2', caller_id: 'u3', caller_name: 'X' }, before: { outgoing }, incoming: 'none', outgoing: 'kept', tones: [], toast: null },
    { name: 'an accept from the own other device stops this one ringing', signal: { action: 'accept', caller_id: 'me', caller_name: 'Ada' }, before: { incoming }, incoming: 'cleared', outgoing: 'none', tones: ['stop'], toast: null },
    { name: 'a decline of the call being rung', signal: { action: 'decline', caller_id: 'u2' }, before: { outgoing }, incoming: 'none', outgoing: 'cleared', tones: ['declined'], toast: 'Çağrı reddedildi veya karşı taraf meşgul.' },
    { name: 'a cancel of the ringing call', signal: { action: 'cancel', caller_id: 'u2' }, before: { incoming }, incoming: 'cleared', outgoing: 'none', tones: ['declined'], toast: null },
    { name: 'a cancel for another conversation leaves the call shown', signal: { action: 'cancel', conversation_id: 'c2', caller_id: 'u3' }, before: { incoming, outgoing }, incoming: 'kept', outgoing: 'kept', tones: [], toast: null },
    { name: 'an unknown action does nothing', signal: { action: 'hold', caller_id: 'u2' }, before: { incoming }, incoming: 'kept', outgoing: 'none', tones: [], toast: null },
  ];

  it.each(cases)('$name', (c) => {
    const t = setup();
    if (c.before.incoming) t.state().setIncomingCall(c.before.incoming);
    if (c.before.outgoing) t.state().setOutgoingCall(c.before.outgoing);
    t.send({ type: 'call.signal', conversation_id: 'c1', caller_avatar: null, video: false, ...c.signal });
    const expectCall = (value: unknown, expected: string, before: unknown) => {
      if (expected === 'kept') expect(value).toBe(before);
      else if (expected === 'set') expect(value).not.toBeNull();
      else expect(value).toBeNull();
    };
    expectCall(t.state().incomingCall, c.incoming, c.before.incoming);
    expectCall(t.state().outgoingCall, c.outgoing, c.before.outgoing);
    expect(t.record.tones).toEqual(c.tones);
    expect(t.state().toast?.text ?? null).toBe(c.toast);
  });

  it('a video ring says so in the notification', () => {
    const t = setup();
    t.send({ type: 'call.signal', action: 'ring', conversation_id: 'c1', caller_id: 'u2', caller_name: 'Zeynep', caller_avatar: 'a.png', video: true });
    expect(t.state().incomingCall).toEqual({ conversationId: 'c1', callerId: 'u2', callerName: 'Zeynep', callerAvatar: 'a.png', video: true });
    expect(t.record.notifications[0]).toMatchObject({ title: '📞 Zeynep seni arıyor!', body: 'Gelen Görüntülü Çağrı — Yanıtlamak için tıkla' });
  });
});

describe('a burst of events', () => {
  const member = (user_id: string) => ({ user_id, username: user_id, display_name: user_id, avatar_url: null, presence: 'offline' });
  const friend = (peer_id: string) => ({ id: `f-${peer_id}`, peer_id, peer_username: peer_id, peer_display_name: peer_id, peer_avatar_url: null, peer_presence: 'offline', status: 'accepted' }) as unknown as FriendEntry;
  const created = (id: string, conversation_id = 'c1', sender_id = 'u2') => ({ type: 'message.created', message: message(id, { conversation_id, sender_id }) });

  /** A store holding c1 (open) and c2 with u2 and u3, both friends, and m0 loaded in c1. */
  function seeded() {
    const made = makeStore();
    const s = made.state();
    s.setUser(me);
    s.setConversations(['c1', 'c2'].map((id) => ({ id, kind: 'dm', title: null, members: [member(me.id), member('u2'), member('u3')], unread_count: 0, last_message_preview: null }) as ConversationSummary));
    s.setFriends([friend('u2'), friend('u3')]);
    s.setActiveConversation('c1', 'u2');
    s.setMessages('c1', [message('m0')]);
    return made;
  }
  const api = () => ({ listConversations: vi.fn(async () => []), markDelivered: vi.fn(async () => undefined), markRead: vi.fn(async () => undefined) });

  /** The dispatch on a source the test pushes into; slices run when the test steps them, each ~4 events long. */
  function installed() {
    const { store, state } = seeded();
    const listeners = new Set<(e: GatewayEvent) => void>();
    const source = { onEvent: (l: (e: GatewayEvent) => void) => (listeners.add(l), () => void listeners.delete(l)) };
    const steps: (() => void)[] = [];
    let ms = 0;
    const fake = fakeDispatchContext(store, api());
    const remove = installGatewayDispatch(source, () => fake.ctx, { table: GATEWAY_HANDLERS, schedule: (run) => void steps.push(run), clock: () => (ms += 2) });
    let heard = 0;
    store.subscribe(() => void (heard += 1));
    const push = (events: unknown[]) => events.forEach((e) => listeners.forEach((l) => l(e as GatewayEvent)));
    const runAll = () => {
      let slices = 0;
      for (let run = steps.shift(); run; run = steps.shift(), slices += 1) run();
      return slices;
    };
    return { state, fake, push, runAll, remove, heard: () => heard };
  }

  /** What the same events leave in a store when each is handled on its own, as they arrive. */
  function oneByOne(events: unknown[]) {
    const { store, state } = seeded();
    const dispatch = createDispatcher(GATEWAY_HANDLERS, fakeDispatchContext(store, api()).ctx);
    events.forEach((e) => dispatch(e as GatewayEvent));
    return state();
  }

  const presenceRun = Array.from({ length: 41 }, (_, i) => ({ type: 'presence.update', user_id: i % 2 ? 'u2' : 'u3', status: ['online', 'idle', 'dnd', 'in_game'][i % 4] }));
  const messageRun = [
    ...Array.from({ length: 30 }, (_, i) => created(`n${i}`)),
    { type: 'message.updated', conversation_id: 'c1', message_id: 'n3', content: 'düzeltildi' },
    { type: 'message.reaction', conversation_id: 'c1', message_id: 'n4', user_id: 'u2', emoji_key: 'fire', action: 'add' },
    { type: 'message.reaction', conversation_id: 'c1', message_id: 'n4', user_id: 'u3', emoji_key: 'fire', action: 'add' },
    { type: 'message.reaction', conversation_id: 'c1', message_id: 'n4', user_id: 'u2', emoji_key: 'fire', action: 'remove' },
    { type: 'message.deleted', conversation_id: 'c1', message_id: 'n5' },
    { type: 'message.receipt', conversation_id: 'c1', message_id: 'm0', state: 'read', user_id: 'u2' },
    ...Array.from({ length: 20 }, (_, i) => created(`k${i}`, 'c2', 'u3')),
    // Edited, then deleted, then a message created after both: each in its turn.
    { type: 'message.updated', conversation_id: 'c2', message_id: 'k1', content: 'ilk düzeltme' },
    { type: 'message.deleted', conversation_id: 'c2', message_id: 'k1' },
    { type: 'typing.start', conversation_id: 'c2', user_id: 'u3' },
  ];
  const mixed = messageRun.flatMap((e, i) => [e, presenceRun[i % presenceRun.length]]);

  it.each([
    ['presence of two people changing many times: the last status of each wins', presenceRun],
    ['messages, edits, reactions, deletes and receipts in two conversations', messageRun],
    ['both interleaved', mixed],
  ])('%s: the store ends as if each event had been handled on arrival, heard once per slice', (_, events) => {
    const t = installed();
    t.push(events);
    // Nothing is applied in the task the events arrive in.
    expect(t.heard()).toBe(0);
    const slices = t.runAll();
    expect(slices).toBeGreaterThan(1);
    expect(slices).toBeLessThan(events.length / 2);
    expect(t.heard()).toBe(slices);
    const reference = oneByOne(events);
    for (const key of ['messagesByConv', 'conversations', 'friends', 'typingByConv', 'notice'] as const) expect(t.state()[key], key).toEqual(reference[key]);
  });

  it('the last presence of a person is the one shown', () => {
    const t = installed();
    t.push(presenceRun);
    t.runAll();
    expect(t.state().friends.map((f) => [f.peer_id, f.peer_presence])).toEqual([['u2', 'in_game'], ['u3', 'online']]);
  });

  it('a call rings at once, ahead of a burst still waiting, and the burst follows whole', () => {
    const t = installed();
    t.push(messageRun);
    t.push([{ type: 'call.signal', action: 'ring', conversation_id: 'c2', caller_id: 'u3', caller_name: 'u3', caller_avatar: null, video: false }]);
    expect(t.state().incomingCall?.conversationId).toBe('c2');
    expect(t.fake.record.tones).toContain('ringtone');
    t.runAll();
    expect(t.state().messagesByConv.c1.map((m) => m.id)).toEqual(oneByOne(messageRun).messagesByConv.c1.map((m) => m.id));
  });

  it.each([
    ['the session the service ended', (t: ReturnType<typeof installed>) => t.push([{ type: 'session.terminated', reason: '' }])],
    ['a removed dispatch', (t: ReturnType<typeof installed>) => t.remove()],
  ])('nothing still waiting reaches the store after %s', (_, end) => {
    const t = installed();
    t.push([created('late'), { type: 'presence.update', user_id: 'u2', status: 'dnd' }]);
    end(t);
    t.runAll();
    expect(Object.values(t.state().messagesByConv).flat().map((m) => m.id)).not.toContain('late');
    expect(t.state().notice).toBeNull();
    expect(t.fake.record.tones).not.toContain('message');
  });
});
