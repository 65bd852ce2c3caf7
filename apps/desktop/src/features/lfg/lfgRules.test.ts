import { describe, expect, it } from 'vitest';
import type { LfgPost } from './lfgRecords';
import { canClosePost, filterPosts, joinButton } from './lfgRules';

const post = (extra: Partial<LfgPost> = {}): LfgPost => ({
  id: 'p1',
  game_name: 'Valorant',
  mode_label: 'Rekabetçi 5v5',
  rank_requirement: 'Altın',
  description: 'd',
  slots_total: 5,
  slots_filled: 1,
  mic_required: true,
  creator_id: 'author',
  creator_username: 'author',
  members: [],
  joined_by_me: false,
  ...extra,
});

describe('lobby rules', () => {
  it('filters by game without regard to letter case; "Tümü" shows every ad', () => {
    const posts = [post({ id: 'a', game_name: 'VALORANT' }), post({ id: 'b', game_name: 'Rust' })];
    expect(filterPosts(posts, 'Valorant').map((p) => p.id)).toEqual(['a']);
    expect(filterPosts(posts, 'Tümü')).toBe(posts);
  });

  it.each([
    ['the author', { id: 'author', system_role: 'user' }, true],
    ['an admin', { id: 'x', system_role: 'admin' }, true],
    ['a moderator', { id: 'x', system_role: 'moderator' }, false],
    ['another user', { id: 'x', system_role: 'user' }, false],
  ] as const)('"Kapat" shows for %s: %s', (_, user, shown) => {
    expect(canClosePost(post(), user)).toBe(shown);
  });

  it.each([
    ['open ad', post(), 'Takıma Katıl', false],
    ['full ad the user is not in', post({ slots_filled: 5 }), 'Takıma Katıl', true],
    ['full ad the user is in', post({ slots_filled: 5, joined_by_me: true }), 'Lobi Sohbetini Aç', false],
  ])('%s', (_, ad, label, disabled) => {
    expect(joinButton(ad)).toEqual({ label, disabled });
  });
});
