import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ConversationSummary } from '../../api/records';
import type { GatewayEvent } from '../../gateway/gatewayMessages';
import { createDispatcher } from '../../gateway/dispatch';
import { conversationGatewayHandlers } from './gatewayHandlers';
import { fakeDispatchContext, makeStore, me, message } from '../../testing';
import { DELIVERY_WINDOW_MS, MAX_WAITING_HELD, MAX_WAITING_UNKNOWN } from './deliveryConfirmations';

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

const summary = (id: string): ConversationSummary => ({ id, kind: 'dm', title: null, members: [], unread_count: 0, last_message_preview: null });

// The service as the gateway dispatch sees it: the list it answers can change between calls.
function setup(listed: string[]) {
  const { store, state } = makeStore();
  state().setUser(me);
  state().setConversations(listed.map(summary));
  const served = { list: listed.map(summary) };
  const api = {
    listConversations: vi.fn(async () => served.list),
    markDelivered: vi.fn(async (_id: string) => undefined),
    markRead: vi.fn(async () => undefined),
  };
  const fake = fakeDispatchContext(store, api as never, { away: true });
  const dispatch = createDispatcher(conversationGatewayHandlers, fake.ctx);
  const created = (id: string, conversationId: string, senderId = 'u2') =>
    dispatch({ type: 'message.created', message: message(id, { conversation_id: conversationId, sender_id: senderId }) } as GatewayEvent);
  const confirmed = () => api.markDelivered.mock.calls.map(([id]) => id);
  const closeWindow = () => vi.advanceTimersByTimeAsync(DELIVERY_WINDOW_MS);
  return { state, served, api, created, confirmed, closeWindow };
}

describe('delivered confirmations', () => {
  it('a flood for conversations the user does not have confirms only the held ones, once each with the newest id', async () => {
    const t = setup(['c1', 'c2']);
    t.state().setActiveConversation('c3', 'Kanal');
    for (let i = 0; i < 3_000; i += 1) {
      t.created(`x${i}`, `stranger-${i}`);
      if (i % 100 === 0) {
        t.created(`c1-${i}`, 'c1');
        t.created(`c3-${i}`, 'c3');
      }
    }
    expect(t.confirmed()).toEqual([]);
    await t.closeWindow();
    await t.closeWindow();
    expect(t.confirmed().sort()).toEqual(['c1-2900', 'c3-2900']);
    // The list refresh stays coalesced under the flood.
    expect(t.api.listConversations.mock.calls.length).toBeLessThanOrEqual(4);
  });

  it('a conversation that appears in the refreshed list is confirmed; the unknown ones waiting are bounded', async () => {
    const t = setup(['c1']);
    const strangers = Array.from({ length: MAX_WAITING_UNKNOWN * 3 }, (_, i) => `new-${i}`);
    strangers.forEach((id, i) => t.created(`m${i}`, id));
    // The service now lists every one of them: only the most recent that could wait are confirmed.
    t.served.list = ['c1', ...strangers].map(summary);
    await t.closeWindow();
    const expected = strangers.slice(-MAX_WAITING_UNKNOWN).map((id) => `m${strangers.indexOf(id)}`);
    expect(t.confirmed()).toEqual(expected);
  });

  it('each window sends one request per conversation, with the newest message it received', async () => {
    const t = setup(['c1', 'c2']);
    t.created('a1', 'c1');
    t.created('b1', 'c2');
    t.created('a2', 'c1');
    await t.closeWindow();
    expect(t.confirmed()).toEqual(['a2', 'b1']);
    t.created('a3', 'c1');
    await vi.advanceTimersByTimeAsync(DELIVERY_WINDOW_MS - 1);
    t.created('a4', 'c1');
    expect(t.confirmed()).toEqual(['a2', 'b1']);
    await vi.advanceTimersByTimeAsync(1);
    expect(t.confirmed()).toEqual(['a2', 'b1', 'a4']);
    await t.closeWindow();
    expect(t.confirmed()).toHaveLength(3);
  });

  it('more held conversations in one window than may wait: the oldest are dropped, the rest confirmed', async () => {
    const held = Array.from({ length: MAX_WAITING_HELD + 10 }, (_, i) => `c${i}`);
    const t = setup(held);
    held.forEach((id) => t.created(`m-${id}`, id));
    await t.closeWindow();
    expect(t.confirmed()).toEqual(held.slice(10).map((id) => `m-${id}`));
  });

  it('an own message after theirs is not what is confirmed; a failed confirmation is dropped quietly', async () => {
    const t = setup(['c1']);
    t.api.markDelivered.mockRejectedValue(new Error('503'));
    t.created('theirs', 'c1');
    t.created('own', 'c1', me.id);
    await t.closeWindow();
    expect(t.confirmed()).toEqual(['theirs']);
    expect(t.state().messagesByConv.c1.map((m) => m.id)).toEqual(['theirs', 'own']);
  });
});

describe('pins and polls', () => {
  it.each([
    ['conversation.pins_updated', 'reloadPins'],
    ['poll.updated', 'reloadPolls'],
  ] as const)('"%s" asks for the open conversation\'s list again through the context, never for another one', (type, reload) => {
    const { store, state } = makeStore();
    state().setActiveConversation('c1');
    const fake = fakeDispatchContext(store, {});
    const dispatch = createDispatcher(conversationGatewayHandlers, fake.ctx);
    dispatch({ type, conversation_id: 'c2' } as GatewayEvent);
    dispatch({ type, conversation_id: 'c1' } as GatewayEvent);
    expect(vi.mocked(fake.ctx.lists[reload]).mock.calls).toEqual([['c1']]);
  });
});
