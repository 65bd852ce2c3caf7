import { describe, expect, it } from 'vitest';
import type { ConversationSummary } from '../../api/records';
import { fakeEndpoints, makeStore, me, message, reaction } from '../../testing';
import { deferred } from '../../testing/dialogTestSupport';
import { createConversationActions } from './conversationActions';

function setup(api = fakeEndpoints(), copy = async (_text: string) => true) {
  const { store, state } = makeStore();
  state().setUser(me);
  state().setActiveConversation('c1', 'Zeynep');
  return { state, api, actions: createConversationActions({ api, store, copy }) };
}

const pin = (id: string) => ({ message_id: id, sender_display_name: 'Zeynep', preview_text: id });

describe('pins and polls follow the open conversation', () => {
  it("drops A's late answers after B opened and shows B's", async () => {
    const pinsOfA = deferred<ReturnType<typeof pin>[]>();
    const api = fakeEndpoints({
      listPinnedMessages: (id: string) => (id === 'c1' ? pinsOfA.promise : Promise.resolve([pin('b1')])),
      listPolls: async () => [],
    });
    const { state, actions } = setup(api);
    actions.conversationOpened('c1');
    state().setActiveConversation('c2', 'Ayşe');
    actions.conversationOpened('c2');
    await Promise.resolve();
    pinsOfA.resolve([pin('a1')]);
    await new Promise((r) => setTimeout(r, 0));
    expect(state().pins.map((p) => p.message_id)).toEqual(['b1']);
  });

  it('clears reply, edit, forward, pins and polls when another conversation opens', () => {
    const { state, actions } = setup(fakeEndpoints({ listPinnedMessages: async () => [], listPolls: async () => [] }));
    state().setReplyTarget(message('m1'));
    state().setEditing({ messageId: 'm1', text: 'x' });
    state().setForwardSource(message('m1'));
    state().setPins([pin('m1')]);
    state().setPinPanelOpen(true);
    actions.conversationOpened(null);
    expect(state()).toMatchObject({ replyTarget: null, editing: null, forwardSource: null, pins: [], pinPanelOpen: false, polls: [] });
  });

  it('replaces a voted poll only while its conversation is open', async () => {
    const poll = { id: 'p1', question: 'Q', options: [], total_votes: 1, creator_username: 'demo' };
    const { state, actions } = setup(fakeEndpoints({ votePoll: async () => poll }));
    state().setPolls([{ ...poll, total_votes: 0 }]);
    await actions.vote('c1', 'p1', 0);
    expect(state().polls[0].total_votes).toBe(1);
    state().setPolls([{ ...poll, total_votes: 0 }]);
    state().setActiveConversation('c2', 'Ayşe');
    await actions.vote('c1', 'p1', 0);
    expect(state().polls[0].total_votes).toBe(0);
  });
});

describe('reactions', () => {
  it('shows a reaction at once and undoes it exactly when the request fails', async () => {
    const api = fakeEndpoints({ addReaction: async () => Promise.reject(new Error('500')), removeReaction: async () => undefined });
    const { state, actions } = setup(api);
    const target = message('m1', { reactions: [reaction('🔥', 2, false)] });
    state().setMessages('c1', [target]);
    const toggling = actions.toggleReaction('c1', target, '🔥');
    expect(state().messagesByConv.c1[0].reactions).toEqual([reaction('🔥', 3, true)]);
    await toggling;
    expect(state().messagesByConv.c1[0].reactions).toEqual([reaction('🔥', 2, false)]);
    expect(state().toast).toEqual({ kind: 'error', text: 'Tepki güncellenemedi.' });

    const mine = message('m1', { reactions: [reaction('🔥', 1, true)] });
    state().setMessages('c1', [mine]);
    await actions.toggleReaction('c1', mine, '🔥');
    expect(api.calls.removeReaction).toEqual([['m1', '🔥']]);
    expect(state().messagesByConv.c1[0].reactions).toEqual([]);
  });
});

describe('message actions', () => {
  it.each([
    [true, { kind: 'info', text: 'Mesaj panoya kopyalandı.' }],
    [false, { kind: 'error', text: 'Panoya kopyalanamadı. Elle kopyala: selam' }],
  ])('a copy the clipboard took (%s) says so', async (took, toast) => {
    const { state, actions } = setup(fakeEndpoints(), async () => took);
    await actions.copyMessage('selam');
    expect(state().toast).toEqual(toast);
  });

  it('reports a failed reminder', async () => {
    const { state, actions } = setup(fakeEndpoints({ createReminder: async () => Promise.reject(new Error('x')) }));
    await actions.remind('c1', message('m1', { content: 'maç' }));
    expect(state().toast).toEqual({ kind: 'error', text: 'Hatırlatıcı kurulamadı.' });
  });

  it('saves a trimmed edit, closes on a blank one and keeps the box open after a failure', async () => {
    const api = fakeEndpoints({ editMessage: async () => undefined });
    const { state, actions } = setup(api);
    state().setMessages('c1', [message('m1', { content: 'eski' })]);
    state().setEditing({ messageId: 'm1', text: '   ' });
    await actions.saveEdit('c1', 'm1', '   ');
    expect(api.calls.editMessage).toBeUndefined();
    expect(state().editing).toBeNull();

    state().setEditing({ messageId: 'm1', text: ' yeni ' });
    await actions.saveEdit('c1', 'm1', ' yeni ');
    expect(state().messagesByConv.c1[0]).toMatchObject({ content: 'yeni', is_edited: true });
    expect(state().editing).toBeNull();

    api.mocks.editMessage.mockImplementation(async () => Promise.reject(new Error('x')));
    state().setEditing({ messageId: 'm1', text: 'tekrar' });
    await actions.saveEdit('c1', 'm1', 'tekrar');
    expect(state().editing).toEqual({ messageId: 'm1', text: 'tekrar' });
    expect(state().toast?.text).toBe('Mesaj düzenlenemedi.');
  });

  it('forwards a copy of the text and shows it at once only in the open conversation', async () => {
    const api = fakeEndpoints({ sendMessage: async (id: string) => message(`f-${id}`, { conversation_id: id }) });
    const { state, actions } = setup(api);
    const group: ConversationSummary = { id: 'c9', kind: 'group_dm', title: null, members: [], unread_count: 0 };
    state().setForwardSource(message('m1', { content: 'gg', sender_display_name: 'Zeynep' }));
    await actions.forward(message('m1', { content: 'gg', sender_display_name: 'Zeynep' }), group);
    expect(api.calls.sendMessage[0]).toEqual(['c9', { content: '↪ İletilen mesaj (Zeynep):\ngg', message_type: 'text' }]);
    expect(state().messagesByConv.c9).toBeUndefined();
    expect(state().forwardSource).toBeNull();
    expect(state().toast).toEqual({ kind: 'success', text: 'Mesaj "Grup" sohbetine iletildi!' });

    await actions.forward(message('m1', { content: 'gg' }), { ...group, id: 'c1' });
    expect(state().messagesByConv.c1.map((m) => m.id)).toEqual(['f-c1']);
  });
});
