import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { makeStore, ManualObserver, me, message, renderUi } from '../../testing';
import { testConversationActions, withConversation } from '../../testing/testConversation';
import { FIRST_FORWARD_ROWS, ForwardPanel, LATER_FORWARD_ROWS } from './ForwardPanel';

beforeEach(() => {
  vi.stubGlobal('IntersectionObserver', ManualObserver);
});
afterEach(() => {
  vi.unstubAllGlobals();
  ManualObserver.live.clear();
});

describe('ForwardPanel over thousands of conversations', () => {
  function open() {
    const { store } = makeStore();
    store.getState().setUser(me);
    store.getState().setConversations(
      Array.from({ length: 5_000 }, (_, i) => ({
        id: `c${i}`,
        kind: 'dm',
        title: null,
        members: [{ user_id: `u${i}`, username: `oyuncu${i}`, display_name: `Oyuncu ${i}`, avatar_url: null, presence: 'offline' as const }],
        unread_count: 0,
      })),
    );
    store.getState().setForwardSource(message('m1'));
    const ui = renderUi(withConversation(testConversationActions(store), <ForwardPanel />));
    const targets = () => ui.findAll('[data-forward-target]').map((b) => b.dataset.forwardTarget);
    return { ui, targets };
  }

  it('builds the first targets, and more as the reader nears their end', () => {
    const { targets } = open();
    expect(targets()).toEqual(Array.from({ length: FIRST_FORWARD_ROWS }, (_, i) => `c${i}`));
    act(() => ManualObserver.reach());
    expect(targets()).toHaveLength(FIRST_FORWARD_ROWS + LATER_FORWARD_ROWS);
  });

  it('the keyboard on the last target built builds the next ones', () => {
    const { ui, targets } = open();
    act(() => ui.find(`[data-forward-target="c${FIRST_FORWARD_ROWS - 1}"]`)!.focus());
    expect(targets()).toHaveLength(FIRST_FORWARD_ROWS + LATER_FORWARD_ROWS);
  });
});
