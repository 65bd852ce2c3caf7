import { describe, expect, it } from 'vitest';
import type { ServiceEndpoints } from '../api/endpoints';
import type { ConversationSummary, FriendEntry, UserRecord } from '../api/records';
import type { GatewayEvent } from '../gateway/gatewayMessages';
import { createDispatcher, MESSAGE_TONE_GAP_MS } from '../gateway/dispatch';
import type { ClientState } from '../store';
import { deferred, fakeDispatchContext, makeStore, me, message } from '../testing';
import { GATEWAY_HANDLERS } from './gatewayHandlerTable';

// Events that ask the service again for something of the signed-in account: its record, its
// conversations, its friends. The answer may come after the user switched to another account or
// signed out; it belongs to the account that asked and never reaches the other one's screen.

const mert: UserRecord = { ...me, id: 'mert', username: 'mert', display_name: 'Mert' };
const adaConversation: ConversationSummary = { id: 'c-ada', kind: 'dm', title: null, members: [], unread_count: 0 };
const mertConversation: ConversationSummary = { id: 'c-mert', kind: 'dm', title: null, members: [], unread_count: 0 };
const adaFriend: FriendEntry = {
  id: 'f-zeynep',
  peer_id: 'zeynep',
  peer_username: 'zeynep',
  peer_display_name: 'Zeynep',
  peer_avatar_url: null,
  peer_presence: 'online',
  status: 'accepted',
  incoming: false,
};

/** Ada's answers, held until the test lets them go. */
function heldAnswers() {
  const user = deferred<UserRecord>();
  const conversations = deferred<ConversationSummary[]>();
  const friends = deferred<FriendEntry[]>();
  const api: Partial<ServiceEndpoints> = { getMe: () => user.promise, listConversations: () => conversations.promise, listFriends: () => friends.promise };
  const answer = () => {
    user.resolve({ ...me, display_name: 'Ada Yeni' });
    conversations.resolve([adaConversation]);
    friends.resolve([adaFriend]);
  };
  return { api, answer };
}

const shown = (s: ClientState) => ({ user: s.user?.display_name ?? null, conversations: s.conversations.map((c) => c.id), friends: s.friends.map((f) => f.id) });

const EVENTS: [string, GatewayEvent][] = [
  ['a changed account', { type: 'user.updated' } as GatewayEvent],
  ['a market gift', { type: 'market.gift_received', from_username: 'mert', item_title: 'Çerçeve', note: '' } as GatewayEvent],
  ['a new message', { type: 'message.created', message: message('m1', { content: 'selam', conversation_id: 'c-ada', sender_id: 'zeynep' }) } as GatewayEvent],
  ['a friendship change', { type: 'friend.updated', actor_id: 'zeynep', actor_display_name: 'Zeynep', status: 'accepted' } as GatewayEvent],
];

function setup() {
  const { store, state } = makeStore();
  const held = heldAnswers();
  const { ctx } = fakeDispatchContext(store, held.api);
  const dispatch = createDispatcher(GATEWAY_HANDLERS, ctx, () => undefined);
  state().setUser(me);
  const settled = async () => {
    for (let i = 0; i < 10; i += 1) await Promise.resolve();
  };
  return { state, dispatch, answer: held.answer, settled };
}

describe("an event's answers about the signed-in account", () => {
  it('reach the screen while the account that asked is signed in', async () => {
    const t = setup();
    for (const [, event] of EVENTS) t.dispatch(event);
    t.answer();
    await t.settled();
    expect(shown(t.state())).toEqual({ user: 'Ada Yeni', conversations: ['c-ada'], friends: ['f-zeynep'] });
  });

  it.each(EVENTS)('%s, answered after a switch to another account: the other account keeps its own', async (_, event) => {
    const t = setup();
    t.dispatch(event);
    t.state().setUser(mert);
    t.state().setConversations([mertConversation]);
    t.state().setFriends([]);
    t.state().clearToast();
    t.answer();
    await t.settled();
    expect(shown(t.state())).toEqual({ user: 'Mert', conversations: ['c-mert'], friends: [] });
    expect(t.state().toast).toBeNull();
  });

  it.each(EVENTS)('%s, answered after the sign-out: nobody is signed in again and nothing of the account comes back', async (_, event) => {
    const t = setup();
    t.dispatch(event);
    t.state().resetAll();
    t.answer();
    await t.settled();
    expect(shown(t.state())).toEqual({ user: null, conversations: [], friends: [] });
  });
});

describe('a burst of events that each ask the service again', () => {
  it.each<[string, GatewayEvent]>([
    ['new messages', EVENTS[2][1]],
    ['friendship changes', EVENTS[3][1]],
    ['account changes', EVENTS[0][1]],
    ['market gifts', EVENTS[1][1]],
    ['pin changes', { type: 'conversation.pins_updated', conversation_id: 'c-ada' } as GatewayEvent],
    ['poll changes', { type: 'poll.updated', conversation_id: 'c-ada' } as GatewayEvent],
  ])('%s: one request runs, and one more follows it for everything that came meanwhile', async (_, event) => {
    const { store, state } = makeStore();
    state().setUser(me);
    state().setActiveConversation('c-ada', null);
    const pending: (() => void)[] = [];
    const calls: Record<string, number> = {};
    const held = (name: string, value: unknown) => () => {
      calls[name] = (calls[name] ?? 0) + 1;
      const answer = deferred<unknown>();
      pending.push(() => answer.resolve(value));
      return answer.promise as Promise<never>;
    };
    const api: Partial<ServiceEndpoints> = {
      getMe: held('getMe', me),
      listConversations: held('listConversations', [adaConversation]),
      listFriends: held('listFriends', [adaFriend]),
      markRead: async () => undefined,
      markDelivered: async () => undefined,
    };
    const { ctx } = fakeDispatchContext(store, api);
    ctx.lists = { reloadPins: held('reloadPins', undefined), reloadPolls: held('reloadPolls', undefined) };
    const dispatch = createDispatcher(GATEWAY_HANDLERS, ctx, () => undefined);
    const answerAll = async () => {
      for (const resolve of pending.splice(0)) resolve();
      for (let i = 0; i < 10; i += 1) await Promise.resolve();
    };
    for (let i = 0; i < 200; i += 1) dispatch(event);
    await answerAll();
    const asked = Object.keys(calls);
    expect(asked).not.toHaveLength(0);
    const twice = Object.fromEntries(asked.map((name) => [name, 2]));
    expect(calls).toEqual(twice);
    await answerAll();
    expect(calls).toEqual(twice);
  });
});

describe('events that ring', () => {
  const ringing: GatewayEvent[] = [
    EVENTS[2][1],
    { type: 'friend.updated', actor_id: 'zeynep', actor_display_name: 'Zeynep', status: 'pending' } as GatewayEvent,
    EVENTS[1][1],
    { type: 'system.announcement', title: 'Bakım', message: 'Bu gece bakım var.' } as GatewayEvent,
  ];

  it('ring once for a burst of every kind, and again once the gap has passed', () => {
    const { store, state } = makeStore();
    state().setUser(me);
    const never = () => new Promise<never>(() => undefined);
    const { ctx, record, clock } = fakeDispatchContext(store, { getMe: never, listConversations: never, listFriends: never, markRead: never, markDelivered: never });
    const dispatch = createDispatcher(GATEWAY_HANDLERS, ctx, () => undefined);
    for (let i = 0; i < 50; i += 1) for (const event of ringing) dispatch(event);
    expect(record.tones).toEqual(['message']);
    clock.value += MESSAGE_TONE_GAP_MS;
    for (const event of ringing) dispatch(event);
    expect(record.tones).toEqual(['message', 'message']);
  });
});
