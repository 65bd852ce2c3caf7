import { describe, expect, it } from 'vitest';
import type { ConversationSummary, CosmeticsRecord, FriendEntry, UserRecord } from '../../api/records';
import { panelMembers } from './panelMembers';
import { friendGroups } from './friendGroups';
import { friendRequestName } from './friendRequestName';
import { toggleMember } from './groupMembers';
import type { UserCardRecord } from './peopleRecords';
import { presenceWord } from './peopleTexts';
import { initialStatusForm, statusUpdate } from './statusForm';
import { codePatternCells, userCardView, type UserCardSources } from './userCardView';

const friend = (peer: string, status: FriendEntry['status'], incoming: boolean, extra: Partial<FriendEntry> = {}): FriendEntry => ({
  id: `f-${peer}`,
  peer_id: peer,
  peer_username: peer,
  peer_display_name: peer.toUpperCase(),
  peer_avatar_url: null,
  peer_presence: 'idle',
  status,
  incoming,
  ...extra,
});

const viewer = { id: 'me', username: 'demo', avatar_url: '/api/v1/media/me' } as UserRecord;

const record = (extra: Partial<UserCardRecord> = {}): UserCardRecord => ({
  username: 'zeynep',
  display_name: 'Zeynep Arslan',
  avatar_url: null,
  banner_url: null,
  bio: '',
  presence: 'dnd',
  cosmetics: null,
  is_new_account: false,
  friendship_status: 'none',
  friendship_id: null,
  secret_note: null,
  linked_accounts: [],
  mutual_servers: [],
  ...extra,
});

const sources = (extra: Partial<UserCardSources> = {}): UserCardSources => ({
  input: { userId: 'u1' },
  record: null,
  viewer,
  friends: [],
  cosmeticsByUser: {},
  ...extra,
});

describe('userCardView', () => {
  it('before the record arrives, shows the fallback handle as text but knows no user name to act on', () => {
    const view = userCardView(sources({ input: { userId: 'u1', username: '', displayName: '' } }));
    expect(view).toMatchObject({ handle: 'oyuncu', name: 'oyuncu', knownUsername: null, presence: 'online', friendshipStatus: 'none' });
  });

  it('does not take the stand-in handle from an opener as a user name; the record may confirm it', () => {
    const input = { userId: 'u1', username: 'oyuncu', displayName: '' };
    expect(userCardView(sources({ input }))).toMatchObject({ handle: 'oyuncu', knownUsername: null });
    expect(userCardView(sources({ input, record: record({ username: 'oyuncu' }) })).knownUsername).toBe('oyuncu');
  });

  it('prefers the record, then the opener, for names; a record without one keeps the opener’s', () => {
    const input = { userId: 'u1', username: 'zey', displayName: 'Zey' };
    expect(userCardView(sources({ input }))).toMatchObject({ handle: 'zey', knownUsername: 'zey', name: 'Zey' });
    expect(userCardView(sources({ input, record: record() }))).toMatchObject({ handle: 'zeynep', name: 'Zeynep Arslan' });
    expect(userCardView(sources({ input, record: record({ username: '', display_name: '' }) }))).toMatchObject({ knownUsername: 'zey', name: 'Zey' });
  });

  it.each([
    ['no entry', [], 'none', null],
    ['accepted entry', [friend('u1', 'accepted', false)], 'accepted', 'f-u1'],
    ['incoming request', [friend('u1', 'pending', true)], 'pending_incoming', 'f-u1'],
    ['outgoing request', [friend('u1', 'pending', false)], 'pending_outgoing', 'f-u1'],
  ] as const)('without a record, the friendship follows the store’s entry: %s', (_, friends, status, id) => {
    const view = userCardView(sources({ friends: [...friends] }));
    expect([view.friendshipStatus, view.friendshipId]).toEqual([status, id]);
  });

  it('takes presence from the record, then the friend entry; the record’s status wins over the entry', () => {
    const friends = [friend('u1', 'accepted', false)];
    expect(userCardView(sources({ friends })).presence).toBe('idle');
    const view = userCardView(sources({ friends, record: record({ presence: null, friendship_status: 'pending_incoming', friendship_id: null }) }));
    expect([view.presence, view.friendshipStatus, view.friendshipId]).toEqual(['idle', 'pending_incoming', 'f-u1']);
  });

  it('on the own card falls back to the signed-in user’s avatar; elsewhere to the opener’s', () => {
    expect(userCardView(sources({ input: { userId: 'me', avatarUrl: 'x' } }))).toMatchObject({ self: true, avatarUrl: '/api/v1/media/me' });
    expect(userCardView(sources({ input: { userId: 'u1', avatarUrl: 'x' } }))).toMatchObject({ self: false, avatarUrl: 'x' });
    expect(userCardView(sources({ input: { userId: 'u1', avatarUrl: 'x' }, record: record({ avatar_url: 'r' }) })).avatarUrl).toBe('r');
  });

  it('takes cosmetics from the record before the store’s directory', () => {
    const stored = { user_id: 'u1', badge_label: 'A' } as CosmeticsRecord;
    const own = { user_id: 'u1', badge_label: 'B' } as CosmeticsRecord;
    expect(userCardView(sources({ cosmeticsByUser: { u1: stored } })).cosmetics).toBe(stored);
    expect(userCardView(sources({ cosmeticsByUser: { u1: stored }, record: record({ cosmetics: own }) })).cosmetics).toBe(own);
  });
});

describe('codePatternCells', () => {
  it('for "oyuncu" darkens exactly the cells whose number leaves 1 or 3 when divided by 6', () => {
    const dark = codePatternCells('oyuncu').flatMap((on, i) => (on ? [i] : []));
    expect(dark).toHaveLength(27);
    expect(dark.every((i) => i % 6 === 1 || i % 6 === 3)).toBe(true);
  });

  it('depends on the handle alone', () => {
    expect(codePatternCells('zeynep')).toEqual(codePatternCells('zeynep'));
    expect(codePatternCells('zeynep')).not.toEqual(codePatternCells('oyuncu'));
  });
});

describe('friendRequestName', () => {
  it.each([
    ['  zeynep  ', 'zeynep'],
    ['@zeynep', 'zeynep'],
    [' @ zeynep', 'zeynep'],
    ['https://indir.tomiza.app/?friend=can', 'can'],
    ['https://indir.tomiza.app/?friend=%40can', 'can'],
    ['friend=can', 'friend=can'],
    ['https://indir.tomiza.app/?invite=x&friendx=1&friend=elif', 'elif'],
    ['tomiza://add/mert', 'mert'],
    ['TOMIZA://Friend/@mert', 'mert'],
    ['tomiza://invite/ABC', 'tomiza://invite/ABC'],
    ['   ', null],
    ['@', null],
  ])('%j asks for %j', (text, name) => {
    expect(friendRequestName(text)).toBe(name);
  });
});

describe('friendGroups and presence words', () => {
  it('splits requests by direction and lists everyone with an entry as known', () => {
    const groups = friendGroups([friend('a', 'pending', true), friend('b', 'pending', false), friend('c', 'accepted', false)]);
    expect(groups.incoming.map((f) => f.peer_id)).toEqual(['a']);
    expect(groups.outgoing.map((f) => f.peer_id)).toEqual(['b']);
    expect(groups.accepted.map((f) => f.peer_id)).toEqual(['c']);
    expect([...groups.known]).toEqual(['a', 'b', 'c']);
  });

  it.each([
    ['online', 'Çevrimiçi'],
    ['in_game', 'Oyunda'],
    ['idle', 'Çevrimdışı'],
    ['dnd', 'Çevrimdışı'],
    ['offline', 'Çevrimdışı'],
  ])('%s reads %s', (presence, word) => {
    expect(presenceWord(presence)).toBe(word);
  });
});

describe('status picker values', () => {
  it('starts online with the user’s texts, and "🔥" when the user has no emoji', () => {
    const cosmetics = { custom_status_emoji: '', custom_status_text: 'akşam', game_activity: 'Rust' } as CosmeticsRecord;
    expect(initialStatusForm(cosmetics)).toEqual({ presence: 'online', emoji: '🔥', text: 'akşam', game: 'Rust' });
    expect(initialStatusForm(undefined)).toEqual({ presence: 'online', emoji: '🔥', text: '', game: '' });
  });

  it.each([
    ['a game outranks the chosen presence', 'Valorant', 'in_game'],
    ['a game of blanks keeps the chosen presence and goes as typed', '   ', 'dnd'],
  ] as const)('%s', (_, game, presence) => {
    expect(statusUpdate({ presence: 'dnd', emoji: '😎', text: 't', game })).toEqual({
      presence,
      custom_status_emoji: '😎',
      custom_status_text: 't',
      game_activity: game,
    });
  });
});

describe('toggleMember', () => {
  it('keeps the ticking order and drops an unticked friend', () => {
    let chosen: string[] = [];
    for (const id of ['zeynep', 'ayse', 'mert']) chosen = toggleMember(chosen, id);
    expect(chosen).toEqual(['zeynep', 'ayse', 'mert']);
    expect(toggleMember(chosen, 'ayse')).toEqual(['zeynep', 'mert']);
  });
});

describe('panelMembers', () => {
  const member = (user_id: string, presence: 'online' | 'offline') => ({ user_id, username: user_id, display_name: user_id, avatar_url: null, presence });
  const conversations = [{ id: 'c1', kind: 'group_dm', members: [member('me', 'offline'), member('ada', 'offline')] }] as unknown as ConversationSummary[];

  it.each([
    ['signed in: online, whatever the list loaded earlier said', { id: 'me', presence: 'online' }, 'online'],
    ['in a game', { id: 'me', presence: 'in_game' }, 'in_game'],
    ['nobody known as signed in: as listed', null, 'offline'],
  ] as const)('the own row %s', (_name, own, presence) => {
    const members = panelMembers(null, null, 'c1', conversations, own);
    expect(members.map((m) => [m.id, m.presence])).toEqual([
      ['me', presence],
      ['ada', 'offline'],
    ]);
  });
});
