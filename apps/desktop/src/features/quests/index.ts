export type { GamificationRecord, QuestEntry } from './questTypes';
