import type { StateCreator } from 'zustand/vanilla';
import type { CosmeticsRecord, RecordId } from '../api/records';
import type { ClientState } from './storeTypes';

/** Frames, name plates, badges and statuses of every user the interface has heard of. */
export interface CosmeticsSlice {
  cosmeticsByUser: Record<RecordId, CosmeticsRecord>;
  setCosmeticsDirectory(list: CosmeticsRecord[]): void;
  upsertUserCosmetics(record: CosmeticsRecord): void;
}

export const createCosmeticsSlice: StateCreator<ClientState, [], [], CosmeticsSlice> = (set) => ({
  cosmeticsByUser: {},

  setCosmeticsDirectory: (list) => {
    const cosmeticsByUser: Record<RecordId, CosmeticsRecord> = {};
    for (const record of list) cosmeticsByUser[record.user_id] = record;
    set({ cosmeticsByUser });
  },

  upsertUserCosmetics: (record) =>
    set((state) => ({ cosmeticsByUser: { ...state.cosmeticsByUser, [record.user_id]: record } })),
});
