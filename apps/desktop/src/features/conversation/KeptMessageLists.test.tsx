import { beforeEach, describe, expect, it } from 'vitest';
import type { ClientStoreApi } from '../../store';
import { makeStore, me, message, renderUi } from '../../testing';
import { testConversationActions, withConversation } from '../../testing/testConversation';
import type { ConversationActions } from './conversationActions';
import { KEPT_LISTS, KeptMessageLists } from './KeptMessageLists';

const ids = ['c1', 'c2', 'c3', 'c4'];

let store: ClientStoreApi;
let actions: ConversationActions;

beforeEach(() => {
  store = makeStore().store;
  actions = testConversationActions(store);
  const s = store.getState();
  s.setUser(me);
  for (const id of ids) s.setMessages(id, [message(`${id}-m1`, { conversation_id: id, content: `${id} ilk` }), message(`${id}-m2`, { conversation_id: id, content: `${id} son` })]);
});

describe('KeptMessageLists', () => {
  it('keeps the last lists built and hidden, and shows one of them again without building its rows anew', () => {
    const ui = renderUi(withConversation(actions, <KeptMessageLists conversationId="c1" query="" />));
    const firstRow = ui.find('[data-message-id="c1-m2"]');
    ui.rerender(withConversation(actions, <KeptMessageLists conversationId="c2" query="" />));
    // Only the open conversation's list is the message list; the other is out of reach.
    expect(ui.findAll('[data-part="message-list"] [data-message-id]').map((row) => row.getAttribute('data-message-id'))).toEqual(['c2-m1', 'c2-m2']);
    const kept = ui.find('[data-part="message-area-kept"]');
    expect(kept?.hasAttribute('inert')).toBe(true);
    expect(kept?.getAttribute('aria-hidden')).toBe('true');
    ui.rerender(withConversation(actions, <KeptMessageLists conversationId="c1" query="" />));
    expect(ui.find('[data-part="message-list"] [data-message-id="c1-m2"]')).toBe(firstRow);
  });

  it('lets the least recently open list go past the limit', () => {
    const ui = renderUi(withConversation(actions, <KeptMessageLists conversationId="c1" query="" />));
    for (const id of ['c2', 'c3', 'c4']) ui.rerender(withConversation(actions, <KeptMessageLists conversationId={id} query="" />));
    expect(ui.findAll('[data-part="message-area"], [data-part="message-area-kept"]')).toHaveLength(KEPT_LISTS + 1);
    expect(ui.find('[data-message-id="c1-m1"]')).toBeNull();
    expect(ui.find('[data-message-id="c2-m1"]')).not.toBeNull();
  });
});
