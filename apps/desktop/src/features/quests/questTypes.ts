// What the quests dialog reads from the service.

import type { RecordId } from '../../api/records';

export interface QuestEntry {
  id: RecordId;
  icon: string;
  title: string;
  description: string;
  progress: number;
  target: number;
  reward_crystals: number;
  /** Read for weekly entries only. */
  claimable?: boolean;
}

export interface GamificationRecord {
  level: number;
  prestige_title?: string | null;
  xp: number;
  next_level_xp: number;
  streak_days: number;
  crystals: number;
  claimed_today: boolean;
  daily_quests?: QuestEntry[] | null;
  weekly_quests?: QuestEntry[] | null;
  /** The tiered chains, shown in the weekly tab only when the record has no weekly list. */
  progressive_quests?: QuestEntry[] | null;
  achievements: string[];
  referral_code: string;
  aim_best_score?: number | null;
}

export type QuestsTab = 'daily' | 'weekly' | 'aim';
