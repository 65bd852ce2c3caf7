// What the quests dialog reads from the service.

// Decoded where they enter; the decoders own the shapes.
export type { GamificationRecord, QuestEntry } from '../../api/endpoints';

export type QuestsTab = 'daily' | 'weekly' | 'aim';
