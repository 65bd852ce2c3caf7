import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ConversationSummary, ServerDetail } from '../../api/records';
import type { ClientStoreApi, ShellNavigationControl } from '../../store';
import { ManualObserver, me, message, repeatedButtonNames, untiedTabs } from '../../testing';
import { fakeSidebar } from '../../testing/testSidebar';
import { memberStatusLine, sharedLinks } from '../people';
import { FIRST_MEMBER_ROWS, LATER_MEMBER_ROWS, RightPanel } from './RightPanel';

let store: ClientStoreApi;
let show: ReturnType<typeof fakeSidebar>['show'];

const person = (user_id: string, display_name: string, presence: 'online' | 'offline' | 'in_game') => ({ user_id, username: user_id, display_name, avatar_url: null, presence });
const dm: ConversationSummary = { id: 'c1', kind: 'dm', title: null, members: [person('me', 'Ada', 'online'), person('u2', 'Zeynep', 'offline')], unread_count: 0 };
const server: ServerDetail = {
  id: 's1',
  name: 'Valorant TR',
  channels: [],
  members: [{ ...person('u3', 'Mert Demir', 'in_game'), nickname: 'MertTheSniper' }, person('u4', 'Can', 'offline')],
  roles: [],
};
const nav = () => ({ openDm: vi.fn(async () => null) }) as unknown as ShellNavigationControl;

beforeEach(() => {
  ({ store, show } = fakeSidebar());
  store.getState().setUser(me);
  store.getState().setConversations([dm]);
});

describe('RightPanel members', () => {
  it('a conversation: active and other members in their groups; only others offer a message', () => {
    store.getState().setActiveConversation('c1', 'Zeynep');
    const n = nav();
    const ui = show(<RightPanel nav={n} />);
    expect(ui.texts('[data-part="members"] h2')).toEqual(['Aktif Oyuncular — 1', 'Diğer Üyeler — 1']);
    expect(ui.findAll('[data-member-id]').map((row) => [row.dataset.memberId, Boolean(row.querySelector('[data-part="member-message"]'))])).toEqual([
      ['me', false],
      ['u2', true],
    ]);
    ui.click('[data-member-id="u2"] [data-part="member-message"]');
    expect(n.openDm).toHaveBeenCalledWith('u2', 'Zeynep');
  });

  it('an open server: its members with nicknames first, without message buttons; a click opens the card', () => {
    store.getState().setActiveServer('s1', server);
    store.getState().setActiveConversation('c1', 'genel');
    const ui = show(<RightPanel nav={nav()} />);
    expect(ui.texts('[data-member-id] .font-semibold')).toEqual(['MertTheSniper', 'Can']);
    expect(ui.find('[data-part="member-message"]')).toBeNull();
    ui.click('[data-member-id="u3"] button');
    expect(store.getState().modal).toEqual({ type: 'user-card', userId: 'u3', username: 'u3', displayName: 'MertTheSniper', avatarUrl: null });
  });

  it('the buttons shown on each member name the member they act on', () => {
    store.getState().setConversations([{ ...dm, id: 'g1', kind: 'group', title: 'Ekip', members: [...dm.members, person('u5', 'Elif', 'online')] }]);
    store.getState().setActiveConversation('g1', 'Ekip');
    const ui = show(<RightPanel nav={nav()} />);
    expect(ui.findAll('[data-member-id="u5"] button[aria-label]').map((b) => b.getAttribute('aria-label'))).toEqual(['Profil, Rank & QR Kartı: Elif', 'Mesaj Gönder: Elif']);
    expect(repeatedButtonNames(ui.find('[data-part="members"]')!)).toEqual([]);
  });

  it('nothing open: the hint', () => {
    const ui = show(<RightPanel nav={nav()} />);
    expect(ui.host.textContent).toContain('Katılımcıları görmek için bir sohbet seçin.');
  });

  it('ties each tab to the panel it shows', () => {
    store.getState().setActiveConversation('c1', 'Zeynep');
    const ui = show(<RightPanel nav={nav()} />);
    expect(untiedTabs(ui.host)).toEqual([]);
  });
});

describe('RightPanel members of a huge server', () => {
  beforeEach(() => {
    vi.stubGlobal('IntersectionObserver', ManualObserver);
  });
  afterEach(() => {
    vi.unstubAllGlobals();
    ManualObserver.live.clear();
  });

  // 10,000 members, every third one online: the active ones are listed first.
  const huge: ServerDetail = { ...server, members: Array.from({ length: 10_000 }, (_, i) => person(`p${i}`, `Oyuncu ${i}`, i % 3 === 0 ? 'online' : 'offline')) };
  const online = huge.members.filter((m) => m.presence === 'online').map((m) => m.user_id);
  const offline = huge.members.filter((m) => m.presence === 'offline').map((m) => m.user_id);
  const rows = (ui: ReturnType<typeof show>) => ui.findAll('[data-member-id]').map((row) => row.dataset.memberId);

  it('builds the first rows, says how many each group has, and builds more as the reader nears their end', () => {
    store.getState().setActiveServer('s1', huge);
    const ui = show(<RightPanel nav={nav()} />);
    expect(ui.texts('[data-part="members"] h2')).toEqual([`Aktif Oyuncular — ${online.length}`, `Diğer Üyeler — ${offline.length}`]);
    expect(rows(ui)).toEqual(online.slice(0, FIRST_MEMBER_ROWS));
    act(() => ManualObserver.reach());
    expect(rows(ui)).toEqual(online.slice(0, FIRST_MEMBER_ROWS + LATER_MEMBER_ROWS));
  });

  it('walks on from the active members into the others, and focus on the last row built builds the next ones', () => {
    const few: ServerDetail = { ...server, members: [person('a1', 'Aktif', 'online'), ...huge.members.filter((m) => m.presence === 'offline')] };
    store.getState().setActiveServer('s1', few);
    const ui = show(<RightPanel nav={nav()} />);
    expect(rows(ui)).toEqual(['a1', ...offline.slice(0, FIRST_MEMBER_ROWS - 1)]);
    act(() => ui.find(`[data-member-id="${offline[FIRST_MEMBER_ROWS - 2]}"] button`)!.focus());
    expect(rows(ui)).toHaveLength(FIRST_MEMBER_ROWS + LATER_MEMBER_ROWS);
  });
});

describe('status line and links', () => {
  it.each([
    ['in_game', { game_activity: 'Valorant', custom_status_text: 'AFK', custom_status_emoji: '☕' }, '🎮 Valorant'],
    ['online', { game_activity: '', custom_status_text: 'AFK', custom_status_emoji: '' }, '💬 AFK'],
    ['dnd', undefined, 'Rahatsız Etmeyin'],
    ['busy', undefined, 'Çevrimdışı'],
  ])('%s with %j reads %s', (presence, cosmetics, line) => {
    expect(memberStatusLine(presence, cosmetics as never)).toBe(line);
  });

  it('counts every link and the media tab lists the last 20', () => {
    const content = Array.from({ length: 25 }, (_, i) => `https://ornek.test/${i}`).join(' ');
    expect(sharedLinks([message('m1', { content: `<a href="https://x.test/a">'https://y.test/b'` })])).toEqual(['https://x.test/a', 'https://y.test/b']);
    store.getState().setActiveConversation('c1', 'Zeynep');
    store.getState().setMessages('c1', [message('m1', { content })]);
    const ui = show(<RightPanel nav={nav()} />);
    ui.click('[data-tab="gallery"]');
    expect(ui.texts('[data-part="gallery"] h2')[1]).toBe('Paylaşılan Linkler (25)');
    expect(ui.findAll('[data-part="shared-links"] a').map((a) => a.getAttribute('href'))).toEqual(
      Array.from({ length: 20 }, (_, i) => `https://ornek.test/${i + 5}`),
    );
  });
});
