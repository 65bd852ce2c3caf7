import { describe, expect, it, vi } from 'vitest';
import { ApiError } from '../api/apiError';
import type { ConversationSummary, ServerDetail } from '../api/records';
import { makeStore, me, message } from '../testing';
import { createShellNavigation, firstTextChannel, type NavigationDeps } from './shellNavigation';
import { deferred } from '../testing/deferred';

const server = (id: string, channels: ServerDetail['channels'] = []): ServerDetail => ({ id, name: `Sunucu ${id}`, channels, members: [], roles: [] });

function setup(api: Partial<NavigationDeps['api']> = {}) {
  const { state } = makeStore();
  state().setUser(me);
  const calls = { suspended: [] as unknown[], presence: [] as unknown[][], stories: [] as unknown[] };
  const waits: { ms: number; done: ReturnType<typeof deferred<void>> }[] = [];
  const deps: NavigationDeps = {
    state,
    api: {
      listConversations: vi.fn(async () => []),
      listServers: vi.fn(async () => []),
      listFriends: vi.fn(async () => []),
      listCosmeticsDirectory: vi.fn(async () => []),
      listStories: vi.fn(async () => []) as never,
      listMessages: vi.fn(async () => [message('m1')]),
      markRead: vi.fn(async () => undefined) as never,
      getServerDetail: vi.fn(async (id: string) => server(id)),
      openDm: vi.fn(async () => ({ id: 'dm1' }) as never),
      ...api,
    },
    setStories: (s) => calls.stories.push(s),
    showSuspendedServer: (a) => calls.suspended.push(a),
    setNativeGameMode: vi.fn(async (on: boolean) => on),
    sendPresence: (...args) => void calls.presence.push(args),
    joinVoiceChannel: vi.fn(async () => undefined),
    startDmCall: vi.fn(async () => undefined),
    wait: (ms) => {
      const done = deferred<void>();
      waits.push({ ms, done });
      return done.promise;
    },
  };
  /** Ends the oldest wait and lets what follows it run. */
  const endWait = async () => {
    waits.shift()?.done.resolve();
    await new Promise((resolve) => setTimeout(resolve, 0));
  };
  return { nav: createShellNavigation(deps), deps, state, calls, waits, endWait };
}

describe('openServer', () => {
  it('opens the first text channel with a conversation, in server order', async () => {
    const detail = server('s1', [
      { id: 'v', name: 'Lobi', kind: 'voice', conversation_id: 'cv' },
      { id: 't0', name: 'duyuru', kind: 'text' },
      { id: 't1', name: 'genel', kind: 'text', conversation_id: 'c1' },
    ]);
    const { nav, state } = setup({ getServerDetail: async () => detail });
    await nav.openServer('s1');
    expect([state().activeServerId, state().activeConversationId, state().activeChannelName]).toEqual(['s1', 'c1', 'genel']);
    expect(state().messagesByConv.c1).toHaveLength(1);
  });

  it('a server without a text channel opens without changing the conversation', async () => {
    const { nav, state } = setup();
    state().setActiveConversation('old', 'eski');
    await nav.openServer('s1');
    expect([state().activeServerId, state().activeConversationId]).toEqual(['s1', 'old']);
  });

  it("clicking A then B ends on B even when A's answer arrives last", async () => {
    const answers = { a: deferred<ServerDetail>(), b: deferred<ServerDetail>() };
    const { nav, state } = setup({ getServerDetail: (id: string) => answers[id as 'a' | 'b'].promise });
    const openA = nav.openServer('a');
    const openB = nav.openServer('b');
    answers.b.resolve(server('b', [{ id: 't', name: 'b-genel', kind: 'text', conversation_id: 'cb' }]));
    await openB;
    answers.a.resolve(server('a', [{ id: 't', name: 'a-genel', kind: 'text', conversation_id: 'ca' }]));
    await openA;
    expect([state().activeServerId, state().activeServerDetail?.id, state().activeConversationId]).toEqual(['b', 'b', 'cb']);
  });

  it('going home while a server opens leaves the user home', async () => {
    const answer = deferred<ServerDetail>();
    const { nav, state } = setup({ getServerDetail: () => answer.promise });
    const opening = nav.openServer('s1');
    nav.goHome();
    answer.resolve(server('s1'));
    await opening;
    expect(state().activeServerId).toBeNull();
  });

  it.each([
    ['an ApiError', new ApiError(403, 'forbidden', 'Bu sunucuya erişimin yok.'), 'Bu sunucuya erişimin yok.'],
    ['another error', new Error('network'), 'Sunucu açılamadı.'],
  ])('a failure with %s shows a toast', async (_name, error, text) => {
    const { nav, state, calls } = setup({ getServerDetail: async () => Promise.reject(error) });
    await nav.openServer('s1');
    expect(state().toast).toEqual({ kind: 'error', text });
    expect(calls.suspended).toEqual([]);
  });

  it('a suspended server opens the appeal, without a toast', async () => {
    const { nav, state, calls } = setup({
      getServerDetail: async () => Promise.reject(new ApiError(403, 'suspended', 'SERVER_SUSPENDED_OWNER:s9:Kurallar ihlal edildi: spam')),
    });
    await nav.openServer('s1');
    expect(calls.suspended).toEqual([{ serverId: 's9', notice: 'Kurallar ihlal edildi: spam' }]);
    expect(state().toast).toBeNull();
  });
});

describe('firstTextChannel', () => {
  it('skips voice channels and text channels without a conversation', () => {
    expect(
      firstTextChannel([
        { id: 'a', name: 'a', kind: 'voice', conversation_id: 'x' },
        { id: 'b', name: 'b', kind: 'text', conversation_id: null },
        { id: 'c', name: 'c', kind: 'announcement', conversation_id: 'cc' },
      ])?.id,
    ).toBe('c');
  });
});

describe('openConversation', () => {
  it('shows the conversation at once, then its messages, then marks it read', async () => {
    const { nav, state, deps } = setup();
    const opening = nav.openConversation('c1', 'Zeynep');
    expect([state().activeConversationId, state().activeChannelName]).toEqual(['c1', 'Zeynep']);
    await opening;
    expect(state().messagesByConv.c1.map((m) => m.id)).toEqual(['m1']);
    expect(deps.api.markRead).toHaveBeenCalledWith('c1');
  });

  describe('what changes while the history is on its way', () => {
    const at = (minute: number) => ({ created_at: `2025-01-01T10:${String(minute).padStart(2, '0')}:00Z` });
    type Case = [name: string, heldBefore: string[], meanwhile: (state: ReturnType<typeof setup>['state']) => void, page: string[], shown: string[]];
    it.each<Case>([
      [
        'a message that arrived live and one the user sent stay after the page',
        [],
        (state) => {
          state().appendMessage('c1', message('live', at(5)));
          state().appendMessage('c1', message('sent', { ...at(6), sender_id: 'me' }));
        },
        ['m1', 'm2'],
        ['m1', 'm2', 'live', 'sent'],
      ],
      ['an arrival the page carries already shows once', [], (state) => state().appendMessage('c1', message('m2', at(2))), ['m1', 'm2'], ['m1', 'm2']],
      ['an arrival older than the page\'s newest goes in its place by time', [], (state) => state().appendMessage('c1', message('late', at(1))), ['m0', 'm2'], ['m0', 'late', 'm2']],
      ['a held message deleted meanwhile stays deleted on a reopening', ['m1', 'm2'], (state) => state().removeMessage('c1', 'm2'), ['m1', 'm2'], ['m1']],
      ['a reopening still takes the page over what was held', ['old', 'm1'], () => undefined, ['m1', 'm2'], ['m1', 'm2']],
    ])('%s', async (_name, heldBefore, meanwhile, page, shown) => {
      const minutes: Record<string, number> = { m0: 0, m1: 1, m2: 2, old: 0 };
      const answer = deferred<ReturnType<typeof message>[]>();
      const { nav, state } = setup({ listMessages: () => answer.promise });
      if (heldBefore.length > 0) state().setMessages('c1', heldBefore.map((id) => message(id, at(minutes[id]))));
      const opening = nav.openConversation('c1', 'Zeynep');
      meanwhile(state);
      answer.resolve(page.map((id) => message(id, at(minutes[id]))));
      await opening;
      expect(state().messagesByConv.c1.map((m) => m.id)).toEqual(shown);
    });
  });

  it('a failed history load says so while the conversation is still shown, and stays silent after the user moved on', async () => {
    const failures = { c1: deferred<never>(), c2: deferred<never>() };
    const { nav, state } = setup({ listMessages: (id: string) => failures[id as 'c1' | 'c2'].promise });
    const first = nav.openConversation('c1', 'A');
    // Left running: after its failure it waits to try again, a wait this test never ends.
    void nav.openConversation('c2', 'B');
    failures.c1.reject(new Error('x'));
    await first;
    expect(state().toast).toBeNull();
    failures.c2.reject(new Error('x'));
    await vi.waitFor(() => expect(state().toast).toEqual({ kind: 'error', text: 'Mesaj geçmişi yüklenemedi.' }));
    expect(state().activeConversationId).toBe('c2');
  });

  describe('a history that could not be loaded', () => {
    const failingTwice = () => {
      let tries = 0;
      return vi.fn(async () => {
        tries += 1;
        if (tries <= 2) throw new Error('Failed to fetch');
        return [message('m1')];
      });
    };

    it('is marked, tried again ever less often, and loaded and read once the service answers; one toast only', async () => {
      const listMessages = failingTwice();
      const { nav, state, deps, waits, endWait } = setup({ listMessages });
      const opening = nav.openConversation('c1', 'Zeynep');
      await vi.waitFor(() => expect(waits.map((w) => w.ms)).toEqual([2_000]));
      expect(state().historyFailed.c1).toBe(true);
      state().clearToast();
      await endWait();
      expect(waits.map((w) => w.ms)).toEqual([4_000]);
      expect(state().toast).toBeNull();
      await endWait();
      await opening;
      expect(state().messagesByConv.c1.map((m) => m.id)).toEqual(['m1']);
      expect(state().historyFailed.c1).toBeUndefined();
      expect(deps.api.markRead).toHaveBeenCalledWith('c1');
    });

    it.each([
      ['another conversation opens', (t: ReturnType<typeof setup>) => t.state().setActiveConversation('c2', 'Ayşe')],
      ['the catch-up after the gateway came back loaded it', (t: ReturnType<typeof setup>) => t.state().setMessages('c1', [message('m9')])],
    ])('stops trying when %s', async (_name, meanwhile) => {
      const t = setup({ listMessages: failingTwice() });
      const opening = t.nav.openConversation('c1', 'Zeynep');
      await vi.waitFor(() => expect(t.waits).toHaveLength(1));
      meanwhile(t);
      await t.endWait();
      await opening;
      expect(t.deps.api.listMessages).toHaveBeenCalledTimes(1);
    });
  });
});

describe('markOpenConversationRead', () => {
  const summary = (id: string, unread: number): ConversationSummary => ({ id, kind: 'group_dm', title: null, members: [], unread_count: unread, last_message_preview: '' });

  // The user comes back to the window: what arrived in the open conversation while they were away
  // stayed unread, and now they see it.
  it.each([
    ['unread messages in the open conversation', 'c1', undefined, ['c1'], { c1: 0, c2: 4 }],
    ['nothing unread there', 'c2-read', undefined, [], { c1: 2, c2: 4 }],
    ['no conversation open', null, undefined, [], { c1: 2, c2: 4 }],
    ['the service refusing the read', 'c1', new Error('x'), ['c1'], { c1: 2, c2: 4 }],
  ])('%s', async (_name, open, failure, reads, badges) => {
    const markRead = vi.fn(async (_id: string) => (failure ? Promise.reject(failure) : undefined));
    const { nav, state } = setup({ markRead: markRead as never });
    state().setConversations([summary('c1', 2), summary('c2', 4), summary('c2-read', 0)]);
    state().setActiveConversation(open, null);
    await nav.markOpenConversationRead();
    expect(markRead.mock.calls.map(([id]) => id)).toEqual(reads);
    const unread = Object.fromEntries(state().conversations.filter((c) => c.id !== 'c2-read').map((c) => [c.id, c.unread_count]));
    expect(unread).toEqual(badges);
  });

  it('leaves the badges of an account that signed out meanwhile alone', async () => {
    const read = deferred<undefined>();
    const { nav, state } = setup({ markRead: (() => read.promise) as never });
    state().setConversations([summary('c1', 2)]);
    state().setActiveConversation('c1', null);
    const reading = nav.markOpenConversationRead();
    state().setUser(null);
    read.resolve(undefined);
    await reading;
    expect(state().conversations.map((c) => c.unread_count)).toEqual([2]);
  });
});

describe('openDm', () => {
  it('leaves the server, refreshes and opens the direct conversation', async () => {
    const { nav, state, deps } = setup();
    state().setActiveServer('s1', server('s1'));
    expect(await nav.openDm('u2', 'Zeynep')).toBe('dm1');
    expect([state().activeServerId, state().activeConversationId, state().activeChannelName]).toEqual([null, 'dm1', 'Zeynep']);
    expect(deps.api.listConversations).toHaveBeenCalled();
  });

  it.each([
    ['the service message', new ApiError(403, 'dm_closed', 'Bu kullanıcı yalnızca arkadaşlarından mesaj alıyor.'), 'Bu kullanıcı yalnızca arkadaşlarından mesaj alıyor.'],
    ['a fixed text', new TypeError('Failed to fetch'), 'Sohbet açılamadı.'],
  ])('a failure shows %s as an error toast', async (_name, error, text) => {
    const { nav, state } = setup({ openDm: async () => Promise.reject(error) });
    expect(await nav.openDm('u2', 'Zeynep')).toBeNull();
    expect(state().toast).toEqual({ kind: 'error', text });
  });
});

describe('refreshLists', () => {
  it('sets every list once all have answered; the extra lists count as empty when they fail', async () => {
    const { nav, state, calls } = setup({
      listServers: async () => [{ id: 's1', name: 'Oyuncular', member_count: 3 }],
      listCosmeticsDirectory: async () => Promise.reject(new Error('x')),
    });
    await nav.refreshLists();
    expect(state().servers).toHaveLength(1);
    expect(calls.stories).toEqual([[]]);
  });

  it('a failure of a main list sets nothing, and says there is something to try again', async () => {
    const { nav, state } = setup({ listFriends: async () => Promise.reject(new Error('x')), listServers: async () => [{ id: 's1', name: 'x', member_count: 1 }] });
    expect(await nav.loadLists()).toBe(false);
    expect(state().servers).toEqual([]);
  });

  it("an answer for an account that signed out meanwhile is dropped", async () => {
    const servers = deferred<never[]>();
    const { nav, state } = setup({ listServers: () => servers.promise });
    const refreshing = nav.loadLists();
    state().resetAll();
    servers.resolve([{ id: 's1' } as never]);
    // Nothing to try again for an account that has gone.
    expect(await refreshing).toBe(true);
    expect(state().servers).toEqual([]);
  });
});

describe('toggleGameMode', () => {
  it.each([
    [false, true, ['in_game', 'Oyun Modu'], 'Oyun Modu açıldı: Animasyonlar durduruldu ve bellek optimize edildi.'],
    [true, false, ['online'], 'Oyun Modu kapatıldı.'],
  ])('from %s to %s: host, store, presence and toast', async (from, to, presence, toast) => {
    const { nav, state, calls } = setup();
    state().setGameMode(from);
    await nav.toggleGameMode();
    expect(state().gameMode).toBe(to);
    expect(calls.presence).toEqual([presence]);
    expect(state().toast?.text).toBe(toast);
  });

  it('a failing host command changes and reports nothing', async () => {
    const { state, calls, deps } = setup();
    const nav = createShellNavigation({ ...deps, setNativeGameMode: async () => Promise.reject(new Error('no host')) });
    await nav.toggleGameMode();
    expect([state().gameMode, calls.presence, state().toast]).toEqual([false, [], null]);
  });
});
