import { describe, expect, it } from 'vitest';
import { achievementLabel, dailyQuestStatus, levelLine, questPercent, weeklyQuestStatus, weeklyQuests } from './questDisplay';
import type { GamificationRecord, QuestEntry } from './questTypes';

const quest = (fields: Partial<QuestEntry>): QuestEntry => ({
  id: 'q',
  icon: '🎯',
  title: 'T',
  description: 'D',
  progress: 0,
  target: 10,
  reward_crystals: 40,
  ...fields,
});

describe('quest rows', () => {
  it.each([
    [3, 10, 30],
    [1, 3, 33],
    [2, 3, 67],
    [15, 10, 100],
    [0, 0, 0], // a target of 0 divides by 1
    [5, 0, 100],
  ])('progress %d of %d fills %d %%', (progress, target, percent) => {
    expect(questPercent({ progress, target })).toBe(percent);
  });

  it('a daily quest is done once the target is reached, even a target of 0 with no progress', () => {
    expect(dailyQuestStatus(quest({ progress: 3 }))).toEqual({ done: false, text: '+40 💎 (3/10)' });
    expect(dailyQuestStatus(quest({ progress: 0, target: 0 }))).toEqual({ done: true, text: '✓ Tamamlandı (+40 💎)' });
  });

  it('a weekly quest offers its claim only when claimable', () => {
    expect(weeklyQuestStatus(quest({ claimable: true }))).toEqual({ claimable: true, text: '🏆 +40 💎 Ödülü Al' });
    expect(weeklyQuestStatus(quest({ progress: 10, claimable: false }))).toEqual({ claimable: false, text: '+40 💎 (10/10)' });
  });
});

describe('record views', () => {
  const base: GamificationRecord = {
    level: 4,
    xp: 120,
    next_level_xp: 500,
    streak_days: 2,
    crystals: 12500,
    claimed_today: false,
    achievements: [],
    referral_code: 'R',
  };

  it.each([
    ['weekly list first', { weekly_quests: [quest({ id: 'w' })], progressive_quests: [quest({ id: 'p' })] }, ['w']],
    ['an empty weekly list still wins', { weekly_quests: [], progressive_quests: [quest({ id: 'p' })] }, []],
    ['tiered chains without a weekly list', { progressive_quests: [quest({ id: 'p' })] }, ['p']],
    ['neither', {}, []],
  ])('weekly tab: %s', (_name, fields, ids) => {
    expect(weeklyQuests({ ...base, ...fields }).map((q) => q.id)).toEqual(ids);
  });

  it.each([
    [undefined, '⚡ Seviye 4 • Oyuncu (120 / 500 XP)'],
    ['', '⚡ Seviye 4 • Oyuncu (120 / 500 XP)'],
    ['Efsane', '⚡ Seviye 4 • Efsane (120 / 500 XP)'],
  ])('level line with title %j', (prestige_title, text) => {
    expect(levelLine({ ...base, prestige_title })).toBe(text);
  });

  it.each([
    ['streak_starter', '🏅 STREAK STARTER'],
    ['first_win_in_tier', '🏅 FIRST WIN IN TIER'], // "i" becomes "I", never the Turkish dotted capital
  ])('achievement %s', (id, label) => {
    expect(achievementLabel(id)).toBe(label);
  });
});
