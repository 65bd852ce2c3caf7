// Ticking and claiming the activity chest.

import { failureText } from '../../api/apiError';
import type { ServiceEndpoints } from '../../api/endpoints';
import type { ClientStoreApi } from '../../store';
import { CHEST_TICK_MS, chestMinutesLeft, chestReady, nextChestProgress } from './activityChest';
import type { chestProgress } from './chestProgress';

export interface ChestDeps {
  api: Pick<ServiceEndpoints, 'claimActivityChest'>;
  store: ClientStoreApi;
  progress: typeof chestProgress;
  tones: { playQuestClaimed(): void };
}

export function createChestActions({ api, store, progress, tones }: ChestDeps) {
  const toast = (kind: 'success' | 'info', text: string) => store.getState().showToast(kind, text);
  let claiming = false;
  return {
    /** Starts the chest's ticking for a signed-in account; answers how to stop it (the progress stays). */
    startTicking(): () => void {
      const timer = setInterval(() => progress.setState({ progress: nextChestProgress(progress.getState().progress) }), CHEST_TICK_MS);
      return () => clearInterval(timer);
    },

    async claim(): Promise<void> {
      const now = progress.getState().progress;
      if (!chestReady(now)) {
        toast('info', `🎁 Sadakat Sandığının dolmasına ${chestMinutesLeft(now)} dk kaldı! (+25 💎)`);
        return;
      }
      // A second click while the claim runs would claim twice.
      if (claiming) return;
      claiming = true;
      try {
        const answer = await api.claimActivityChest();
        tones.playQuestClaimed();
        progress.setState({ progress: 0 });
        toast('success', answer.message);
      } catch (error) {
        toast('info', failureText(error, 'Sandık henüz dolmadı.'));
      } finally {
        claiming = false;
      }
    },
  };
}
