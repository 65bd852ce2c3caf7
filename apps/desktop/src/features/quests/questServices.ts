// What the quests dialog needs from the service client and the store, gathered in one place.

import { buildShareLink } from '../../api/client';
import { serviceEndpoints } from '../../api/endpoints';
import { copyText } from '../../lib/copyText';
import { clientStore, type ModalValue, type ToastKind } from '../../store';
import type { GamificationRecord } from './questTypes';

export const questServices = {
  getGamification: () => serviceEndpoints.getGamification<GamificationRecord>(),
  claimDailyStreak: () => serviceEndpoints.claimDailyStreak(),
  claimProgressiveQuest: (questId: string) => serviceEndpoints.claimProgressiveQuest(questId),
  submitAimScore: (score: number) => serviceEndpoints.submitAimScore(score),
  setModal: (modal: ModalValue) => clientStore.getState().setModal(modal),
  showToast: (kind: ToastKind, text: string) => clientStore.getState().showToast(kind, text),
  /** The page's monotonic clock in ms, never the wall clock. */
  now: () => performance.now(),
  random: () => Math.random(),
  copyText: (text: string) => copyText(text),
  /** The link that adds the user as a friend, or leads to the download page without the app. */
  friendLink: (username: string) => buildShareLink({ friend: username }),
};

