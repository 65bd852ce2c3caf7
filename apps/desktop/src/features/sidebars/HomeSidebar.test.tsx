import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ConversationSummary } from '../../api/records';
import { ManualObserver, me } from '../../testing';
import { fakeSidebar } from '../../testing/testSidebar';
import { FIRST_CONVERSATION_ROWS, HomeSidebar, LATER_CONVERSATION_ROWS } from './HomeSidebar';
import type { ClientStoreApi, ShellNavigationControl } from '../../store';

let store: ClientStoreApi;
let show: ReturnType<typeof fakeSidebar>['show'];
let actions: ReturnType<typeof fakeSidebar>['actions'];

const peer = (i: number) => ({ user_id: `u${i}`, username: `oyuncu${i}`, display_name: `Oyuncu ${i}`, avatar_url: null, presence: 'online' as const });

// A service that answers twenty thousand conversations, every seventh one unread.
const HUGE = 20_000;
const huge: ConversationSummary[] = Array.from({ length: HUGE }, (_, i) => ({
  id: `c${i}`,
  kind: 'dm',
  title: null,
  members: [peer(0), peer(i + 1)],
  unread_count: i % 7 === 0 ? i + 1 : 0,
  last_message_preview: `mesaj ${i}`,
}));

function setup() {
  const nav = { openConversation: vi.fn(async () => undefined), refreshLists: vi.fn(async () => undefined) } as unknown as ShellNavigationControl;
  const ui = show(<HomeSidebar nav={nav} />);
  const ids = () => ui.findAll('[data-conversation-id]').map((row) => row.getAttribute('data-conversation-id'));
  return { ui, nav, ids };
}

beforeEach(() => {
  vi.stubGlobal('IntersectionObserver', ManualObserver);
  ({ store, show, actions } = fakeSidebar());
  const s = store.getState();
  s.setUser({ ...me, id: 'u0' });
  s.setConversations(huge);
});
afterEach(() => {
  vi.unstubAllGlobals();
  ManualObserver.live.clear();
});

describe('the conversation list of the home sidebar', () => {
  it('builds the first rows of a huge list, and more below as the reader nears their end', () => {
    const t = setup();
    expect(t.ids()).toEqual(huge.slice(0, FIRST_CONVERSATION_ROWS).map((c) => c.id));
    // Unread badges stand on the rows built, with their counts, read with what they count.
    expect(t.ui.texts('[data-part="unread-badge"]')).toEqual(
      huge.slice(0, FIRST_CONVERSATION_ROWS).filter((c) => c.unread_count > 0).map((c) => String(c.unread_count)),
    );
    expect(t.ui.find('[data-part="unread-badge"]')?.parentElement?.textContent).toMatch(/^\d+ okunmamış mesaj$/);
    act(() => ManualObserver.reach());
    expect(t.ids()).toEqual(huge.slice(0, FIRST_CONVERSATION_ROWS + LATER_CONVERSATION_ROWS).map((c) => c.id));
  });

  it('focus on the last row built builds the next ones, so the keyboard walks on; a row still opens its conversation', () => {
    const t = setup();
    const last = t.ui.find(`[data-conversation-id="c${FIRST_CONVERSATION_ROWS - 1}"]`)!;
    act(() => last.focus());
    const next = t.ui.find(`[data-conversation-id="c${FIRST_CONVERSATION_ROWS}"]`);
    expect(next).not.toBeNull();
    expect(t.ids()).toHaveLength(FIRST_CONVERSATION_ROWS + LATER_CONVERSATION_ROWS);
    act(() => next!.focus());
    expect(t.ids()).toHaveLength(FIRST_CONVERSATION_ROWS + LATER_CONVERSATION_ROWS);
    t.ui.click(next!);
    expect(t.nav.openConversation).toHaveBeenCalledWith(`c${FIRST_CONVERSATION_ROWS}`, `Oyuncu ${FIRST_CONVERSATION_ROWS + 1}`);
  });

  it.each([
    ['a search for a row far down the list', { sidebarSearch: `Oyuncu ${HUGE}` }, [`c${HUGE - 1}`]],
    ['the unread filter', { sidebarFilter: 'unread' as const }, huge.filter((c) => c.unread_count > 0).slice(0, FIRST_CONVERSATION_ROWS).map((c) => c.id)],
  ])('%s starts again from the top of what it finds', (_name, patch, expected) => {
    const t = setup();
    for (let round = 0; round < 3; round += 1) act(() => ManualObserver.reach());
    act(() => actions.patchView(patch));
    expect(t.ids()).toEqual(expected);
  });

  it('a short list is built whole, with nothing waiting below it', () => {
    act(() => store.getState().setConversations(huge.slice(0, 3)));
    const t = setup();
    expect(t.ids()).toEqual(['c0', 'c1', 'c2']);
    expect(t.ui.find('[data-part="rows-below"]')).toBeNull();
  });
});
