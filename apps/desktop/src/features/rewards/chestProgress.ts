// Signed-in seconds counted by the activity chest, 0 to 900. It lives as long as the page: a
// sign-out keeps it, a reload starts it afresh.

import { useStore } from 'zustand';
import { createStore } from 'zustand/vanilla';

export const chestProgress = createStore<{ progress: number }>()(() => ({ progress: 0 }));

export function useChestProgress(): number {
  return useStore(chestProgress, (s) => s.progress);
}
