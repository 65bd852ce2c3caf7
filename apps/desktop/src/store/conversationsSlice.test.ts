import { describe, expect, it } from 'vitest';
import type { MessageRecord, ReactionEntry } from '../api/records';
import { normalizeMessage } from './messageLists';
import type { IncomingMessage } from './conversationsSlice';
import { makeStore, me, message, messages, reaction } from '../testing/store';

const ids = (list: MessageRecord[] | undefined) => (list ?? []).map((m) => m.id);

describe('normalizeMessage', () => {
  // The message as the service might send it: the defaulted fields left out unless a case gives them.
  const bare = (given: Record<string, unknown>): IncomingMessage => {
    const { attachments: _a, reactions: _r, delivered_count: _d, read_count: _n, is_edited: _e, ...rest } = message('m1');
    return { ...rest, ...given } as IncomingMessage;
  };
  it.each([
    ['absent lists and counters', {}, { attachments: [], reactions: [], delivered_count: 0, read_count: 0, is_edited: false }],
    [
      'lists and counters of the wrong kind',
      { attachments: null, reactions: 'x', delivered_count: '3', read_count: null, is_edited: 'yes' },
      { attachments: [], reactions: [], delivered_count: 0, read_count: 0, is_edited: true },
    ],
    [
      'good values kept',
      { reactions: [reaction('🔥', 2, true)], delivered_count: 4, read_count: 2, is_edited: 1 },
      { attachments: [], reactions: [reaction('🔥', 2, true)], delivered_count: 4, read_count: 2, is_edited: true },
    ],
  ])('%s', (_name, given, expected) => {
    const input = bare(given);
    const out = normalizeMessage(input);
    expect(out).toEqual({ ...bare({}), ...expected });
    expect(out).not.toBe(input);
  });
});

describe('message lists', () => {
  describe('caps', () => {
    it.each([
      ['normal: the 201st drops the oldest', false, 200, 201, 'm2'],
      ['normal: 150 are all kept', false, 150, 150, 'm1'],
      ['game mode: the 31st drops the oldest', true, 30, 31, 'm2'],
    ])('%s', (_name, gameMode, kept, appended, first) => {
      const { state } = makeStore();
      state().setGameMode(gameMode);
      for (const m of messages(appended)) state().appendMessage('c1', m);
      const list = state().messagesByConv.c1;
      expect(list).toHaveLength(kept);
      expect(list[0].id).toBe(first);
      expect(list[list.length - 1].id).toBe(`m${appended}`);
    });

    it.each([
      ['outside game mode keeps all 60 (no cap on a loaded page)', false, 60, 'm1'],
      ['in game mode keeps the last 30', true, 30, 'm31'],
    ])('setMessages %s', (_name, gameMode, kept, first) => {
      const { state } = makeStore();
      state().setGameMode(gameMode);
      state().setMessages('c1', messages(60));
      expect(state().messagesByConv.c1).toHaveLength(kept);
      expect(state().messagesByConv.c1[0].id).toBe(first);
    });

    it('setMessages keeps even 250 outside game mode, and normalises each', () => {
      const { state } = makeStore();
      state().setMessages('c1', messages(250).map((m) => ({ ...m, reactions: undefined })));
      expect(state().messagesByConv.c1).toHaveLength(250);
      expect(state().messagesByConv.c1.every((m) => Array.isArray(m.reactions))).toBe(true);
    });

    it('turning game mode on cuts every list to 30 at once and empties the media cache', () => {
      const { state, calls } = makeStore();
      state().setMessages('c1', messages(60));
      state().setMessages('c2', messages(10, 'x'));
      state().setGameMode(true);
      expect(state().messagesByConv.c1).toHaveLength(30);
      expect(state().messagesByConv.c1[0].id).toBe('m31');
      expect(ids(state().messagesByConv.c2)).toEqual(ids(messages(10, 'x')));
      expect(calls.clearMediaCache).toBe(1);
      expect(state().gameMode).toBe(true);
    });

    it('turning game mode off changes only the flag', () => {
      const { state, calls } = makeStore();
      state().setGameMode(true);
      const lists = state().messagesByConv;
      state().setGameMode(false);
      expect(state().gameMode).toBe(false);
      expect(state().messagesByConv).toBe(lists);
      expect(calls.clearMediaCache).toBe(1);
    });
  });

  it('a duplicate append (the gateway echo of a sent message) returns the very same state object', () => {
    const { store, state } = makeStore();
    state().appendMessage('c1', message('m1'));
    state().appendMessage('c1', message('m2'));
    const before = store.getState();
    let notified = 0;
    const unsubscribe = store.subscribe(() => (notified += 1));
    state().appendMessage('c1', message('m1', { content: 'echo' }));
    unsubscribe();
    expect(store.getState()).toBe(before);
    expect(notified).toBe(0);
  });

  it('an append lands in its own conversation, whichever is open', () => {
    const { state } = makeStore();
    state().setActiveConversation('c2');
    state().appendMessage('c1', message('m1'));
    expect(ids(state().messagesByConv.c1)).toEqual(['m1']);
    expect(state().messagesByConv.c2).toBeUndefined();
  });

  it.each([
    ['updateMessageContent', (s: ReturnType<typeof makeStore>['state']) => s().updateMessageContent('cX', 'm1', 'y')],
    ['removeMessage', (s: ReturnType<typeof makeStore>['state']) => s().removeMessage('cX', 'm1')],
  ])('%s on a conversation without a list leaves an empty one', (_name, act) => {
    const { state } = makeStore();
    act(state);
    expect(state().messagesByConv.cX).toEqual([]);
  });

  it('edits and removals touch only their message', () => {
    const { state } = makeStore();
    state().setMessages('c1', messages(3));
    state().updateMessageContent('c1', 'm2', 'düzeltildi');
    state().removeMessage('c1', 'm3');
    expect(state().messagesByConv.c1.map((m) => [m.id, m.content, m.is_edited])).toEqual([
      ['m1', 'message m1', false],
      ['m2', 'düzeltildi', true],
    ]);
  });
});

describe('applyReactionEvent', () => {
  type Case = [name: string, before: ReactionEntry[], userId: string, emoji: string, action: string, after: ReactionEntry[]];
  const cases: Case[] = [
    ['add by another user, new emoji', [], 'u2', '🔥', 'add', [reaction('🔥', 1, false)]],
    ['add by me, new emoji', [], 'me', '🔥', 'add', [reaction('🔥', 1, true)]],
    ['add by another user on my emoji keeps mine', [reaction('🔥', 1, true)], 'u2', '🔥', 'add', [reaction('🔥', 2, true)]],
    ['add by me on an emoji others chose', [reaction('🔥', 2, false)], 'me', '🔥', 'add', [reaction('🔥', 3, true)]],
    ['my add echoed after the optimistic one counts once', [reaction('🔥', 3, true)], 'me', '🔥', 'add', [reaction('🔥', 3, true)]],
    ['remove by another user on my emoji keeps mine', [reaction('🔥', 2, true)], 'u2', '🔥', 'remove', [reaction('🔥', 1, true)]],
    ['remove by me', [reaction('🔥', 2, true)], 'me', '🔥', 'remove', [reaction('🔥', 1, false)]],
    ['my remove echoed after the optimistic one counts once', [reaction('🔥', 1, false)], 'me', '🔥', 'remove', [reaction('🔥', 1, false)]],
    ['the last remove deletes the entry', [reaction('👍', 1, false), reaction('🔥', 1, true)], 'me', '🔥', 'remove', [reaction('👍', 1, false)]],
    ['remove on an emoji without entry changes nothing', [reaction('👍', 1, false)], 'u2', '🔥', 'remove', [reaction('👍', 1, false)]],
    ['any other action counts as a remove', [reaction('🔥', 2, false)], 'u2', '🔥', 'withdraw', [reaction('🔥', 1, false)]],
    ['remove never goes below zero and drops zeroed entries', [reaction('🔥', 0, false), reaction('👍', 1, false)], 'u2', '🔥', 'remove', [reaction('👍', 1, false)]],
  ];

  it.each(cases)('%s', (_name, before, userId, emoji, action, after) => {
    const { state } = makeStore();
    state().setUser(me);
    state().setMessages('c1', [message('m0'), message('m1', { reactions: before })]);
    state().applyReactionEvent('c1', 'm1', userId, emoji, action);
    expect(state().messagesByConv.c1[1].reactions).toEqual(after);
    expect(state().messagesByConv.c1[0].reactions).toEqual([]);
  });

  it('without a signed-in user nobody is "me"', () => {
    const { state } = makeStore();
    state().setMessages('c1', [message('m1')]);
    state().applyReactionEvent('c1', 'm1', 'me', '🔥', 'add');
    expect(state().messagesByConv.c1[0].reactions).toEqual([reaction('🔥', 1, false)]);
  });

  it.each([
    ['a conversation without a list', 'cX', 'm1', 'add'],
    ['an unknown message', 'c1', 'm9', 'add'],
    ['an own echo', 'c1', 'm1', 'add'],
  ])('leaves the state object unchanged for %s', (_name, conv, msg, action) => {
    const { store, state } = makeStore();
    state().setUser(me);
    state().setMessages('c1', [message('m1', { reactions: [reaction('🔥', 1, true)] })]);
    const before = store.getState();
    state().applyReactionEvent(conv, msg, 'me', '🔥', action);
    expect(store.getState()).toBe(before);
  });
});

describe('applyReceiptEvent', () => {
  const list = () => [
    message('m1', { delivered_count: 0, read_count: 0 }),
    message('m2', { delivered_count: 3, read_count: 0 }),
    message('m3', { delivered_count: 0, read_count: 0 }),
  ];
  it.each([
    ['"read" marks every message read, whatever id it names', 'm-unknown', 'read', [[1, 1], [3, 1], [1, 1]]],
    ['"delivered" marks only its message', 'm3', 'delivered', [[0, 0], [3, 0], [1, 0]]],
    ['another state counts as delivery', 'm1', 'seen', [[1, 0], [3, 0], [0, 0]]],
    ['delivery never lowers a count', 'm2', 'delivered', [[0, 0], [3, 0], [0, 0]]],
  ])('%s', (_name, messageId, receipt, counts) => {
    const { state } = makeStore();
    state().setMessages('c1', list());
    state().applyReceiptEvent('c1', messageId, receipt);
    expect(state().messagesByConv.c1.map((m) => [m.delivered_count, m.read_count])).toEqual(counts);
  });

  it('a receipt for a conversation without a list changes nothing', () => {
    const { store, state } = makeStore();
    const before = store.getState();
    state().applyReceiptEvent('cX', 'm1', 'read');
    expect(store.getState()).toBe(before);
  });
});

describe('typing', () => {
  it('adds a user once and removes them', () => {
    const { state } = makeStore();
    state().addTypingUser('c1', 'u2');
    state().addTypingUser('c1', 'u2');
    state().addTypingUser('c1', 'u3');
    state().addTypingUser('c2', 'u2');
    state().clearTypingUser('c1', 'u2');
    expect(state().typingByConv).toEqual({ c1: ['u3'], c2: ['u2'] });
  });
});

describe('events that arrive twice or out of order', () => {
  const at = (minute: number) => `2025-01-01T10:${String(minute).padStart(2, '0')}:00Z`;
  type Step = (s: ReturnType<typeof makeStore>['state']) => void;
  const react = (userId: string, action: string): Step => (s) => s().applyReactionEvent('c1', 'm1', userId, '🔥', action);
  /** A catch-up reload: the service's list replaces the held one, with the reactions counted there. */
  const reload = (count: number): Step => (s) => s().setMessages('c1', [message('m1', { reactions: count ? [reaction('🔥', count, false)] : [] })]);
  /** A catch-up that found the held message unchanged and kept it as it was. */
  const reloadKeepingHeld: Step = (s) => s().setMessages('c1', [...s().messagesByConv.c1]);

  it.each<[string, Step[], number | null]>([
    ["another user's add delivered twice counts once", [react('u2', 'add'), react('u2', 'add')], 1],
    ['two users adding count two', [react('u2', 'add'), react('u3', 'add')], 2],
    ['a remove delivered twice takes one away', [react('u2', 'add'), react('u3', 'add'), react('u3', 'remove'), react('u3', 'remove')], 1],
    ['add, remove and add again by one user is one', [react('u2', 'add'), react('u2', 'remove'), react('u2', 'add')], 1],
    // The socket was down while u2 took the reaction back; the reload shows it gone, and u2 adds it again.
    ['an add after a reload that showed it removed counts', [react('u2', 'add'), reload(0), react('u2', 'add')], 1],
    ['a remove after a reload that showed it added again counts', [react('u2', 'add'), react('u2', 'remove'), reload(1), react('u2', 'remove')], null],
    ['an add delivered again after a reload that kept the held message counts once', [react('u2', 'add'), reloadKeepingHeld, react('u2', 'add')], 1],
    ['my own add after a reload that showed it removed counts', [react('me', 'add'), react('me', 'remove'), reload(0), react('me', 'add')], 1],
  ])('reactions: %s', (_name, steps, count) => {
    const { state } = makeStore();
    state().setUser(me);
    state().setMessages('c1', [message('m1')]);
    for (const step of steps) step(state);
    expect(state().messagesByConv.c1[0].reactions.find((r) => r.emoji_key === '🔥')?.count ?? null).toBe(count);
  });

  it('reactions that arrive before their message are counted when it arrives, a repeat after it once', () => {
    const { state } = makeStore();
    state().setUser(me);
    state().setMessages('c1', [message('m1')]);
    state().applyReactionEvent('c1', 'm2', 'u2', '🔥', 'add');
    state().applyReactionEvent('c1', 'm2', 'me', '🔥', 'add');
    state().applyReactionEvent('c1', 'm2', 'u3', '😂', 'add');
    state().applyReactionEvent('c1', 'm2', 'u3', '😂', 'remove');
    expect(state().messagesByConv.c1.map((m) => m.id)).toEqual(['m1']);
    state().appendMessage('c2', message('m2'));
    state().appendMessage('c1', message('m2'));
    state().applyReactionEvent('c1', 'm2', 'u2', '🔥', 'add');
    expect(state().messagesByConv.c1[1].reactions).toEqual([reaction('🔥', 2, true)]);
    expect(state().messagesByConv.c2[0].reactions).toEqual([]);
  });

  it('an edit that arrives before its message is applied when the message arrives', () => {
    const { state } = makeStore();
    state().setMessages('c1', [message('m1')]);
    state().updateMessageContent('c1', 'm2', 'düzeltilmiş');
    expect(state().messagesByConv.c1.map((m) => m.id)).toEqual(['m1']);
    state().appendMessage('c1', message('m2', { content: 'ilk hali' }));
    expect(state().messagesByConv.c1[1]).toMatchObject({ id: 'm2', content: 'düzeltilmiş', is_edited: true });
    // Used once: the same message arriving in another conversation's list later is as sent.
    state().appendMessage('c2', message('m2', { content: 'ilk hali' }));
    expect(state().messagesByConv.c2[0]).toMatchObject({ content: 'ilk hali', is_edited: false });
  });

  type OrderStep = (s: ReturnType<typeof makeStore>['state']) => void;
  it.each<[string, OrderStep[], Record<string, [string, string][]>]>([
    [
      'a delete that overtook its message keeps it away when it arrives',
      [(s) => s().setMessages('c1', [message('m1')]), (s) => s().removeMessage('c1', 'm2'), (s) => s().appendMessage('c1', message('m2'))],
      { c1: [['m1', 'message m1']] },
    ],
    [
      'a delete that came while the first page was on its way keeps it out of the page',
      [(s) => s().removeMessage('c1', 'm2'), (s) => s().setMessages('c1', [message('m1'), message('m2')])],
      { c1: [['m1', 'message m1']] },
    ],
    [
      "an edit for one conversation's message leaves a message of the same id in another as sent",
      [(s) => s().updateMessageContent('c1', 'm2', 'düzeltilmiş'), (s) => s().appendMessage('c2', message('m2')), (s) => s().appendMessage('c1', message('m2'))],
      { c1: [['m2', 'düzeltilmiş']], c2: [['m2', 'message m2']] },
    ],
    [
      "a delete in one conversation leaves a message of the same id in another",
      [(s) => s().removeMessage('c1', 'm2'), (s) => s().appendMessage('c2', message('m2'))],
      { c1: [], c2: [['m2', 'message m2']] },
    ],
  ])('%s', (_name, steps, expected) => {
    const { state } = makeStore();
    for (const step of steps) step(state);
    const shown = Object.fromEntries(Object.keys(expected).map((id) => [id, state().messagesByConv[id].map((m) => [m.id, m.content])]));
    expect(shown).toEqual(expected);
  });

  it.each([
    ['in order', [1, 2, 3], ['a1', 'a2', 'a3']],
    ['a late one goes before the newer ones', [1, 3, 2], ['a1', 'a2', 'a3']],
    ['the oldest last', [2, 3, 1], ['a1', 'a2', 'a3']],
    ['equal times keep the order of arrival', [2, 2, 1], ['a1', 'a2', 'b2']],
  ])('messages are placed by the service time: %s', (_name, minutes, expected) => {
    const { state } = makeStore();
    const seen = new Set<number>();
    for (const minute of minutes) {
      const id = seen.has(minute) ? `b${minute}` : `a${minute}`;
      seen.add(minute);
      state().appendMessage('c1', message(id, { created_at: at(minute) }));
    }
    expect(state().messagesByConv.c1.map((m) => m.id)).toEqual(expected);
  });
});
