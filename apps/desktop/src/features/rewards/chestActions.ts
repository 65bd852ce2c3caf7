// Ticking and claiming the activity chest.

import { failureText } from '../api/apiError';
import { serviceEndpoints } from '../api/endpoints';
import { toneSynth } from '../media/ToneSynth';
import { clientStore } from '../store';
import { CHEST_TICK_MS, chestMinutesLeft, chestReady, nextChestProgress } from './activityChest';
import { patchShell, shellStore } from './shellStore';

/** Starts the chest's ticking for a signed-in account; answers how to stop it (the progress stays). */
export function startChestTicking(): () => void {
  const timer = setInterval(() => patchShell({ chestProgress: nextChestProgress(shellStore.getState().chestProgress) }), CHEST_TICK_MS);
  return () => clearInterval(timer);
}

let claiming = false;

export async function claimChest(): Promise<void> {
  const progress = shellStore.getState().chestProgress;
  const toast = clientStore.getState().showToast;
  if (!chestReady(progress)) {
    toast('info', `🎁 Sadakat Sandığının dolmasına ${chestMinutesLeft(progress)} dk kaldı! (+25 💎)`);
    return;
  }
  // A second click while the claim runs would claim twice.
  if (claiming) return;
  claiming = true;
  try {
    const answer = await serviceEndpoints.claimActivityChest();
    toneSynth.playQuestClaimed();
    patchShell({ chestProgress: 0 });
    clientStore.getState().showToast('success', answer.message);
  } catch (error) {
    clientStore.getState().showToast('info', failureText(error, 'Sandık henüz dolmadı.'));
  } finally {
    claiming = false;
  }
}
