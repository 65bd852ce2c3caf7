import type { MediaAddress, RecordId } from '../../api/records';

export interface LfgMember {
  user_id: RecordId;
  display_name: string;
  avatar_url: MediaAddress | null;
}

/** One team ad of `listLfgPosts`. */
export interface LfgPost {
  id: RecordId;
  game_name: string;
  mode_label: string;
  rank_requirement: string;
  description: string;
  slots_total: number;
  slots_filled: number;
  mic_required: boolean;
  creator_id: RecordId;
  creator_username: string;
  members: LfgMember[];
  joined_by_me: boolean;
}
