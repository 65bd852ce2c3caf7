import type { UserRecord } from '../../api/records';
import type { LfgPostForm } from '../../api/endpoints';
import type { LfgPost } from './lfgRecords';

export const ALL_GAMES = 'Tümü';

/** The filter chips: all games first, then the games an ad can be made for. */
export const GAME_LIST = [ALL_GAMES, 'Valorant', 'Counter-Strike 2', 'League of Legends', 'EA SPORTS FC', 'Rust', 'GTA V', 'Minecraft', 'PUBG'];

export const CREATABLE_GAMES = GAME_LIST.slice(1);

export const TEAM_SIZES = [2, 3, 4, 5, 6, 8, 10];

/** Avatars shown on an ad card, overlapping. */
export const SHOWN_MEMBERS = 5;

export const INITIAL_LFG_FORM: LfgPostForm = {
  game_name: 'Valorant',
  mode_label: 'Rekabetçi 5v5',
  rank_requirement: 'Altın - Platin',
  slots_total: 5,
  mic_required: true,
  description: '',
};

/** A game chip also shows ads whose game differs from it only in letter case. */
export function filterPosts(posts: LfgPost[], game: string): LfgPost[] {
  if (game === ALL_GAMES) return posts;
  const wanted = game.toLowerCase();
  return posts.filter((p) => p.game_name.toLowerCase() === wanted);
}

/** The author closes their own ad; an admin closes any. */
export function canClosePost(post: LfgPost, user: Pick<UserRecord, 'id' | 'system_role'> | null): boolean {
  if (!user) return false;
  return post.creator_id === user.id || user.system_role === 'admin';
}

export interface JoinButton {
  label: string;
  disabled: boolean;
}

/** A member always gets back into the lobby; anyone else only while a slot is free. */
export function joinButton(post: LfgPost): JoinButton {
  if (post.joined_by_me) return { label: 'Lobi Sohbetini Aç', disabled: false };
  return { label: 'Takıma Katıl', disabled: post.slots_filled >= post.slots_total };
}

export function lobbyTitle(post: LfgPost): string {
  return `🎮 ${post.game_name} • ${post.mode_label}`;
}
