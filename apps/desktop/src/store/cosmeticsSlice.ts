import type { StateCreator } from 'zustand/vanilla';
import type { CosmeticsRecord } from '../api/records';
import { emptyIdMap, idMapOf, withEntry, type IdMap } from './idMaps';
import type { ClientState } from './storeTypes';

/** Frames, name plates, badges and statuses of every user the interface has heard of. */
export interface CosmeticsSlice {
  cosmeticsByUser: IdMap<CosmeticsRecord>;
  setCosmeticsDirectory(list: CosmeticsRecord[]): void;
  upsertUserCosmetics(record: CosmeticsRecord): void;
}

export const createCosmeticsSlice: StateCreator<ClientState, [], [], CosmeticsSlice> = (set) => ({
  cosmeticsByUser: emptyIdMap(),

  setCosmeticsDirectory: (list) => set({ cosmeticsByUser: idMapOf(list.map((record) => [record.user_id, record] as const)) }),

  upsertUserCosmetics: (record) => set((state) => ({ cosmeticsByUser: withEntry(state.cosmeticsByUser, record.user_id, record) })),
});
