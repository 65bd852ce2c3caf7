import { describe, expect, it, vi } from 'vitest';
import { makeStore, me, MemoryStorage } from '../../testing';
import { createPlaceKeeper, decodePlaces, PLACE_KEY, type PlaceOpening } from './placeKeeper';

describe('decodePlaces', () => {
  const good = { userId: 'me', serverId: 's1', conversationId: 'c1', channelName: null, drafts: [['c1', 'merhaba']], sending: [['c2', 'yolda']] };
  it.each([
    ['nothing kept', null, []],
    ['not JSON', '{', []],
    ['not a list', JSON.stringify(good), []],
    ['entries without a user dropped', JSON.stringify([{ conversationId: 'c1' }, 'me', null, good]), [good]],
    [
      'broken parts dropped, good ones kept',
      JSON.stringify([{ userId: 'me', serverId: 7, conversationId: 'c1', channelName: null, drafts: [['c1', 'merhaba'], ['c2', 5], 'x', ['', 'y'], ['c3', '']], sending: 'x' }]),
      [{ userId: 'me', serverId: null, conversationId: 'c1', channelName: null, drafts: [['c1', 'merhaba']], sending: [] }],
    ],
    ['one place per account, the later one', JSON.stringify([good, { ...good, userId: 'sen' }, { ...good, conversationId: 'c2' }]), [{ ...good, userId: 'sen' }, { ...good, conversationId: 'c2' }]],
  ])('%s', (_name, text, expected) => {
    expect(decodePlaces(text).map((place) => ({ ...place, drafts: [...place.drafts], sending: [...place.sending] }))).toEqual(expected);
  });
});

function setup(kept?: object) {
  const t = makeStore();
  const storage = new MemoryStorage(kept ? { [PLACE_KEY]: JSON.stringify([kept]) } : {});
  const opened: string[] = [];
  const keeper = createPlaceKeeper({
    storage: () => storage,
    state: t.state,
    subscribe: (listener) => t.store.subscribe(listener),
  });
  const opening: PlaceOpening = {
    openServer: async (serverId) => {
      opened.push(`server ${serverId}`);
      t.state().setActiveServer(serverId, null);
      t.state().setActiveConversation('first-channel', 'genel');
    },
    openConversation: async (conversationId, label) => {
      opened.push(`conversation ${conversationId} ${label}`);
      t.state().setActiveConversation(conversationId, label);
    },
  };
  const start = (userId: string) => keeper.start(userId, opening);
  /** The account's kept place; the signed-in one's unless another is named. */
  const kept_ = (userId = me.id) => {
    const place = decodePlaces(storage.getItem(PLACE_KEY)).find((entry) => entry.userId === userId);
    return place && { ...place, drafts: Object.fromEntries(place.drafts), sending: Object.fromEntries(place.sending) };
  };
  return { ...t, storage, opened, keeper, start, kept: kept_ };
}

describe('the kept place', () => {
  it('follows the open conversation and keeps each draft with the conversation it was typed in', () => {
    const t = setup();
    t.state().setUser(me);
    const stop = t.start(me.id);
    t.state().setActiveServer('s1', null);
    t.state().setActiveConversation('c1', 'genel');
    t.state().setDraft('yarım kalan');
    t.state().setActiveConversation('c2', 'sohbet');
    expect(t.kept()).toEqual({ userId: me.id, serverId: 's1', conversationId: 'c2', channelName: 'sohbet', drafts: { c1: 'yarım kalan' }, sending: {} });
    t.state().setActiveConversation('c1', 'genel');
    t.state().setDraft('');
    expect(t.kept()?.drafts).toEqual({});
    stop();
    t.state().setActiveConversation('c3', null);
    expect(t.kept()?.conversationId).toBe('c1');
  });

  it('shows each conversation its own draft when it opens, so text typed for one is never sent to another', () => {
    const t = setup();
    t.state().setUser(me);
    t.start(me.id);
    const steps: [string, string | null, string][] = [];
    const open = (id: string | null) => {
      t.state().setActiveConversation(id, null);
      steps.push(['open', id, t.state().draft]);
    };
    open('c1');
    t.state().setDraft('c1 için');
    open('c2');
    t.state().setDraft('c2 için');
    open('c1');
    open(null);
    open('c2');
    open('c3');
    expect(steps).toEqual([
      ['open', 'c1', ''],
      ['open', 'c2', ''],
      ['open', 'c1', 'c1 için'],
      ['open', null, ''],
      ['open', 'c2', 'c2 için'],
      ['open', 'c3', ''],
    ]);
    expect(t.kept()?.drafts).toEqual({ c1: 'c1 için', c2: 'c2 için' });
  });

  it('gives a long draft back whole when its conversation opens again, and stores it cut', () => {
    const t = setup();
    t.state().setUser(me);
    t.start(me.id);
    const long = 'ş'.repeat(25_000);
    t.state().setActiveConversation('c1', null);
    t.state().setDraft(long);
    t.state().setActiveConversation('c2', null);
    t.state().setActiveConversation('c1', null);
    expect(t.state().draft).toBe(long);
    expect(t.kept()?.drafts.c1).toHaveLength(20_000);
  });

  it('brings the same account back to its server, conversation and draft', async () => {
    const t = setup({ userId: me.id, serverId: 's1', conversationId: 'c9', channelName: 'sohbet', drafts: [['c9', 'yazıyordum'], ['c4', 'öteki']] });
    t.state().setUser(me);
    t.start(me.id);
    await vi.waitFor(() => expect(t.state().draft).toBe('yazıyordum'));
    expect(t.opened).toEqual(['server s1', 'conversation c9 sohbet']);
    expect(t.kept()).toMatchObject({ serverId: 's1', conversationId: 'c9', drafts: { c9: 'yazıyordum', c4: 'öteki' } });
    // Another conversation's draft comes back when it opens with an empty composer.
    t.state().setDraft('');
    t.state().setActiveConversation('c4', null);
    expect(t.state().draft).toBe('öteki');
  });

  it.each([
    ['another account', { userId: 'someone-else', serverId: null, conversationId: 'c9', channelName: null, drafts: [['c9', 'onun']] }],
    ['nothing kept', undefined],
  ])('opens nothing for %s, and keeps this account from then on', async (_name, kept) => {
    const t = setup(kept);
    t.state().setUser(me);
    t.start(me.id);
    await Promise.resolve();
    expect(t.opened).toEqual([]);
    expect(t.state().draft).toBe('');
    t.state().setActiveConversation('c1', null);
    expect(t.kept()).toMatchObject({ userId: me.id, conversationId: 'c1', drafts: {} });
  });

  it('keeps everything through a reset of the account, and nothing after a deliberate sign-out', () => {
    const t = setup();
    t.state().setUser(me);
    t.start(me.id);
    t.state().setActiveConversation('c1', null);
    t.state().setDraft('saklı');
    t.state().resetAll();
    expect(t.kept()).toMatchObject({ conversationId: 'c1', drafts: { c1: 'saklı' } });
    t.keeper.forget(me.id);
    expect(t.storage.getItem(PLACE_KEY)).toBeNull();
  });
});

describe('several accounts', () => {
  const second = { ...me, id: 'second', username: 'ikinci' };
  /** Signs the account in and follows it; answers how to stop, as a switch to another does. */
  const signIn = (t: ReturnType<typeof setup>, user: typeof me) => {
    t.state().resetAll();
    t.state().setUser(user);
    return t.start(user.id);
  };

  it("gives each account back its own place and drafts after a switch and back, and never another's", async () => {
    const t = setup();
    let stop = signIn(t, me);
    t.state().setActiveServer('s1', null);
    t.state().setActiveConversation('c1', 'genel');
    t.state().setDraft('birinci hesabın taslağı');
    stop();

    stop = signIn(t, second);
    await Promise.resolve();
    expect(t.state().draft).toBe('');
    t.state().setActiveConversation('c1', null);
    expect(t.state().draft).toBe('');
    t.state().setDraft('ikinci hesabın taslağı');
    stop();

    signIn(t, me);
    await vi.waitFor(() => expect(t.state().draft).toBe('birinci hesabın taslağı'));
    expect(t.state().activeConversationId).toBe('c1');
    expect(t.kept(second.id)?.drafts).toEqual({ c1: 'ikinci hesabın taslağı' });
  });

  it('keeps the open conversation and its draft when a switch empties the store before the page lets the account go', async () => {
    const t = setup();
    const stop = signIn(t, me);
    t.state().setActiveServer(null, null);
    t.state().setActiveConversation('c1', null);
    t.state().setDraft('zeynep için taslak');
    // The switch: the place is let go, then the account's data goes while its work still runs.
    t.keeper.release(me.id);
    t.state().setActiveConversation(null, null);
    t.state().setDraft('');
    stop();

    signIn(t, second);
    await Promise.resolve();
    signIn(t, me);
    await vi.waitFor(() => expect(t.state().activeConversationId).toBe('c1'));
    await vi.waitFor(() => expect(t.state().draft).toBe('zeynep için taslak'));
  });

  it("keeps a failed send's text for its own account while another is signed in, out of that one's sight", () => {
    const t = setup();
    signIn(t, me)();
    signIn(t, second);
    t.state().setActiveConversation('c1', null);
    expect(t.keeper.keepDraft(me.id, 'c1', (draft) => `gitmedi${draft}`)).toBe(true);
    expect(t.state().draft).toBe('');
    expect(t.kept(me.id)?.drafts).toEqual({ c1: 'gitmedi' });
    expect(t.kept(second.id)?.drafts).toEqual({});
  });

  it('keeps the places of the eight accounts used last', () => {
    const t = setup();
    for (let n = 1; n <= 9; n += 1) signIn(t, { ...me, id: `u${n}` })();
    expect(decodePlaces(t.storage.getItem(PLACE_KEY)).map((place) => place.userId)).toEqual(['u2', 'u3', 'u4', 'u5', 'u6', 'u7', 'u8', 'u9']);
  });

  it("forgets only the account that signs out on purpose", () => {
    const t = setup();
    let stop = signIn(t, me);
    t.state().setActiveConversation('c1', null);
    t.state().setDraft('kalsın');
    stop();
    stop = signIn(t, second);
    t.state().setActiveConversation('c2', null);
    stop();
    t.keeper.forget(second.id);
    expect(t.kept(second.id)).toBeUndefined();
    expect(t.kept(me.id)?.drafts).toEqual({ c1: 'kalsın' });
  });
});

describe('text on its way to the service', () => {
  it('is kept from Enter until released, and a page loaded again before that gives it back as the draft', () => {
    const t = setup();
    t.state().setUser(me);
    t.start(me.id);
    t.state().setActiveConversation('c1', 'genel');
    t.state().setDraft('yolda kalmasın');
    t.keeper.holdSending(me.id, 'c1', 'yolda kalmasın');
    t.state().setDraft('');
    t.state().setDraft('sonra yazılan');
    expect(t.kept()?.sending).toEqual({ c1: 'yolda kalmasın' });

    // The renderer dies: the next page reads the same storage.
    const next = makeStore();
    const reloaded = createPlaceKeeper({ storage: () => t.storage, state: next.state, subscribe: (listener) => next.store.subscribe(listener) });
    next.state().setUser(me);
    reloaded.start(me.id, { openServer: async () => undefined, openConversation: async (id, label) => next.state().setActiveConversation(id, label) });
    expect(t.kept()).toMatchObject({ drafts: { c1: 'yolda kalmasın\nsonra yazılan' }, sending: {} });
  });

  it('once released (confirmed, or given back by the composer) leaves nothing behind', () => {
    const t = setup();
    t.state().setUser(me);
    t.start(me.id);
    t.state().setActiveConversation('c1', 'genel');
    const release = t.keeper.holdSending(me.id, 'c1', 'gitti');
    release();
    expect(t.kept()?.sending).toEqual({});
    // A deliberate sign-out meanwhile: the release writes nothing of the account again.
    const late = t.keeper.holdSending(me.id, 'c1', 'geç');
    t.keeper.forget(me.id);
    late();
    expect(t.kept()).toBeUndefined();
  });
});

describe('text kept from a failed send', () => {
  it('waits as its conversation\'s draft, in front of what was kept there, and shows when that conversation opens', () => {
    const t = setup();
    t.state().setUser(me);
    t.start(me.id);
    t.state().setActiveConversation('c1', null);
    t.state().setDraft('sonra yazdım');
    t.state().setActiveConversation('c2', null);
    expect(t.keeper.keepDraft(me.id, 'c1', (draft) => `gitmedi\n${draft}`)).toBe(true);
    expect(t.state().draft).toBe('');
    expect(t.kept()?.drafts).toEqual({ c1: 'gitmedi\nsonra yazdım' });
    t.state().setActiveConversation('c1', null);
    expect(t.state().draft).toBe('gitmedi\nsonra yazdım');
  });

  it('goes into the composer when its conversation is the open one', () => {
    const t = setup();
    t.state().setUser(me);
    t.start(me.id);
    t.state().setActiveConversation('c1', null);
    t.state().setDraft('yeni');
    expect(t.keeper.keepDraft(me.id, 'c1', (draft) => `gitmedi\n${draft}`)).toBe(true);
    expect(t.state().draft).toBe('gitmedi\nyeni');
    expect(t.kept()?.drafts).toEqual({ c1: 'gitmedi\nyeni' });
  });

  it.each([
    ['another account', 'someone-else', false, false],
    ['a deliberate sign-out', me.id, true, true],
  ])('is not kept for %s', (_case, userId, stop, forget) => {
    const t = setup();
    t.state().setUser(me);
    const stopKeeping = t.start(me.id);
    t.state().setActiveConversation('c2', null);
    if (stop) stopKeeping();
    if (forget) t.keeper.forget(me.id);
    expect(t.keeper.keepDraft(userId, 'c1', (draft) => `gitmedi\n${draft}`)).toBe(false);
    expect(t.kept()?.drafts ?? {}).toEqual({});
  });

  it("keeps the place too when the send is refused between the session's end and the page letting the account go", () => {
    const t = setup();
    t.state().setUser(me);
    t.start(me.id);
    t.state().setActiveServer('s1', null);
    t.state().setActiveConversation('c1', null);
    // The store is emptied at once; the keeper is stopped only after the next render.
    t.state().resetAll();
    expect(t.keeper.keepDraft(me.id, 'c1', (draft) => `gitmedi${draft}`)).toBe(true);
    expect(t.kept()).toMatchObject({ serverId: 's1', conversationId: 'c1', drafts: { c1: 'gitmedi' } });
  });

  it('waits for the next sign-in when the session ended before the send was refused', async () => {
    const t = setup();
    t.state().setUser(me);
    const stopKeeping = t.start(me.id);
    t.state().setActiveConversation('c1', null);
    // The session's end stops the keeper and empties the store, keeping the place.
    stopKeeping();
    t.state().resetAll();
    expect(t.keeper.keepDraft(me.id, 'c1', (draft) => `gitmedi${draft}`)).toBe(true);
    expect(t.keeper.keepDraft('someone-else', 'c1', (draft) => `yabancı${draft}`)).toBe(false);
    expect(t.kept()).toMatchObject({ userId: me.id, conversationId: 'c1', drafts: { c1: 'gitmedi' } });

    t.state().setUser(me);
    t.start(me.id);
    await vi.waitFor(() => expect(t.state().draft).toBe('gitmedi'));
    expect(t.state().activeConversationId).toBe('c1');
  });
});
