import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ClientStoreApi, ShellNavigation } from '../../store';
import { ManualObserver, me } from '../../testing';
import { fakeSidebar } from '../../testing/testSidebar';
import { focusComposer } from '../composer';

vi.mock('../composer', async (actual) => ({ ...(await actual<typeof import('../composer')>()), focusComposer: vi.fn() }));
import { CommandPalette, FIRST_PALETTE_ROWS, LATER_PALETTE_ROWS } from './CommandPalette';

let store: ClientStoreApi;
let show: ReturnType<typeof fakeSidebar>['show'];

const nav = () =>
  ({
    refreshLists: vi.fn(),
    openConversation: vi.fn(async () => undefined),
    openServer: vi.fn(async () => undefined),
    openDm: vi.fn(),
    toggleGameMode: vi.fn(async () => undefined),
    joinVoiceChannel: vi.fn(async () => undefined),
    startDmCall: vi.fn(),
  }) satisfies ShellNavigation;

beforeEach(() => {
  ({ store, show } = fakeSidebar());
  store.getState().setUser(me);
  store.getState().setServers([{ id: 's1', name: 'Valorant TR', member_count: 4 }]);
  store.getState().setConversations([
    { id: 'c1', kind: 'dm', title: null, members: [{ user_id: 'u2', username: 'zeynep', display_name: 'Zeynep', avatar_url: null, presence: 'online' }], unread_count: 0 },
  ]);
  store.getState().setModal('command-palette');
});

function open() {
  const n = nav();
  const close = vi.fn(() => store.getState().setModal(null));
  const ui = show(<CommandPalette modal="command-palette" nav={n} close={close} />);
  return { ui, n, close };
}

describe('CommandPalette', () => {
  it('typing filters; Enter runs the selected entry from home and closes', () => {
    const { ui, n, close } = open();
    store.getState().setActiveServer('s1', null);
    ui.type('[data-part="palette-query"]', 'zey');
    expect(ui.findAll('[data-entry-id]').map((e) => e.dataset.entryId)).toEqual(['conv-c1']);
    ui.key('[data-part="palette-query"]', 'Enter');
    expect(store.getState().activeServerId).toBeNull();
    expect(n.openConversation).toHaveBeenCalledWith('c1', 'Zeynep');
    expect(close).toHaveBeenCalled();
  });

  it('arrows move within the list and stop at its ends; a new query starts at the top', () => {
    const { ui } = open();
    const selected = () => ui.find('[aria-selected="true"][data-entry-id]')?.dataset.entryId;
    ui.key('[data-part="palette-query"]', 'ArrowUp');
    expect(selected()).toBe('cmd-game-mode');
    for (let i = 0; i < 10; i += 1) ui.key('[data-part="palette-query"]', 'ArrowDown');
    expect(selected()).toBe('srv-s1');
    ui.type('[data-part="palette-query"]', 'a');
    expect(selected()).toBe(ui.find('[data-entry-id]')?.dataset.entryId);
  });

  it('a screen reader hears the selection from the query: the query names the selected option, which holds no control', () => {
    const { ui } = open();
    const query = ui.find('[data-part="palette-query"]')!;
    ui.key('[data-part="palette-query"]', 'ArrowDown');
    const option = ui.find('[aria-selected="true"]')!;
    expect(query.getAttribute('aria-activedescendant')).toBe(option.id);
    expect(document.getElementById(query.getAttribute('aria-controls')!)?.getAttribute('aria-label')).toBeTruthy();
    expect(ui.findAll('[role="option"] button, [role="option"] input, [role="option"] [tabindex]')).toEqual([]);
  });

  it('with nothing shown, Enter does nothing and the empty text shows', () => {
    const { ui, n, close } = open();
    ui.type('[data-part="palette-query"]', 'qqq');
    ui.key('[data-part="palette-query"]', 'ArrowDown');
    ui.key('[data-part="palette-query"]', 'Enter');
    expect(ui.host.textContent).toContain('Sonuç bulunamadı.');
    expect(close).not.toHaveBeenCalled();
    expect(n.openConversation).not.toHaveBeenCalled();
  });

  it('a quick action for another dialog replaces the palette', () => {
    const { ui } = open();
    ui.click('[data-entry-id="cmd-friends"]');
    expect(store.getState().modal).toBe('friends');
  });

  it.each([
    ['the composer of its channel takes the focus once it is open', false, 1],
    ['a key the user pressed meanwhile keeps the place they moved to', true, 0],
  ])('a server chosen: %s', async (_name, pressed, focused) => {
    const { ui, n } = open();
    let opened: () => void = () => undefined;
    n.openServer.mockImplementation(() => new Promise<undefined>((resolve) => (opened = () => resolve(undefined))));
    ui.type('[data-part="palette-query"]', 'Valorant');
    ui.key('[data-part="palette-query"]', 'Enter');
    expect(n.openServer).toHaveBeenCalledWith('s1');
    if (pressed) window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Tab' }));
    // Only what follows the opening counts (a palette closed by an earlier case may still hand back its focus).
    await new Promise((resolve) => setTimeout(resolve));
    vi.mocked(focusComposer).mockClear();
    opened();
    // The palette acts a task after the opening ended: a task queued after that runs after it.
    await Promise.resolve();
    await new Promise((resolve) => setTimeout(resolve));
    await new Promise((resolve) => setTimeout(resolve));
    expect(focusComposer).toHaveBeenCalledTimes(focused);
  });

  it('Escape closes it', () => {
    const { ui, close } = open();
    ui.key('[data-part="palette-query"]', 'Escape');
    expect(close).toHaveBeenCalled();
  });
});

describe('CommandPalette over thousands of conversations', () => {
  beforeEach(() => {
    vi.stubGlobal('IntersectionObserver', ManualObserver);
    store.getState().setConversations(
      Array.from({ length: 5_000 }, (_, i) => ({
        id: `c${i}`,
        kind: 'dm',
        title: null,
        members: [{ user_id: `u${i}`, username: `oyuncu${i}`, display_name: `Oyuncu ${i}`, avatar_url: null, presence: 'offline' as const }],
        unread_count: 0,
      })),
    );
  });
  afterEach(() => {
    vi.unstubAllGlobals();
    ManualObserver.live.clear();
  });
  const entries = (ui: ReturnType<typeof open>['ui']) => ui.findAll('[data-entry-id]');

  it('builds the first entries, each telling its place among all, and more as the reader nears their end', () => {
    const { ui } = open();
    expect(entries(ui)).toHaveLength(FIRST_PALETTE_ROWS);
    expect([entries(ui)[3].getAttribute('aria-posinset'), entries(ui)[3].getAttribute('aria-setsize')]).toEqual(['4', '5004']);
    act(() => ManualObserver.reach());
    expect(entries(ui)).toHaveLength(FIRST_PALETTE_ROWS + LATER_PALETTE_ROWS);
  });

  it('the arrows walk on past the entries built, the query naming a built one; a query starts again from the top', () => {
    const { ui } = open();
    for (let i = 0; i < FIRST_PALETTE_ROWS + 5; i += 1) ui.key('[data-part="palette-query"]', 'ArrowDown');
    const active = ui.find('[data-part="palette-query"]')!.getAttribute('aria-activedescendant')!;
    expect(ui.find(`#${active}`)?.getAttribute('aria-posinset')).toBe(String(FIRST_PALETTE_ROWS + 6));
    ui.type('[data-part="palette-query"]', 'oyuncu 49');
    expect(entries(ui).map((e) => e.dataset.entryId).slice(0, 3)).toEqual(['conv-c49', 'conv-c490', 'conv-c491']);
    expect(entries(ui)).toHaveLength(FIRST_PALETTE_ROWS);
  });
});
