// Texts and figures of the quest rows, the level card and the achievement pills.

import { groupedNumber } from '../../lib/format';
import type { GamificationRecord, QuestEntry } from './questTypes';

/** Bar width in percent; a target of 0 divides by 1. */
export function questPercent(quest: Pick<QuestEntry, 'progress' | 'target'>): number {
  return Math.min(100, Math.round((quest.progress / Math.max(1, quest.target)) * 100));
}

function rewardProgress(quest: QuestEntry): string {
  return `+${quest.reward_crystals} 💎 (${quest.progress}/${quest.target})`;
}

/** Daily quests cannot be claimed: they only say when they are done. */
export function dailyQuestStatus(quest: QuestEntry): { done: boolean; text: string } {
  return quest.progress >= quest.target
    ? { done: true, text: `✓ Tamamlandı (+${quest.reward_crystals} 💎)` }
    : { done: false, text: rewardProgress(quest) };
}

export function weeklyQuestStatus(quest: QuestEntry): { claimable: boolean; text: string } {
  return quest.claimable
    ? { claimable: true, text: `🏆 +${quest.reward_crystals} 💎 Ödülü Al` }
    : { claimable: false, text: rewardProgress(quest) };
}

export function dailyQuests(record: GamificationRecord): QuestEntry[] {
  return record.daily_quests ?? [];
}

/** The weekly list, or the tiered chains when the record carries no weekly list at all. */
export function weeklyQuests(record: GamificationRecord): QuestEntry[] {
  return record.weekly_quests ?? record.progressive_quests ?? [];
}

/** Upper-cased without locale rules, so "i" becomes "I", never "İ". */
export function achievementLabel(id: string): string {
  return `🏅 ${id.replaceAll('_', ' ').toUpperCase()}`;
}

export function levelLine(record: GamificationRecord): string {
  const title = record.prestige_title || 'Oyuncu';
  return `⚡ Seviye ${record.level} • ${title} (${record.xp} / ${record.next_level_xp} XP)`;
}

export function balanceText(record: GamificationRecord): string {
  return `💎 ${groupedNumber(record.crystals)} T-Kristal`;
}
