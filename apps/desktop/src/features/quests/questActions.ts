// What the quests dialog does with the service, the store and the clipboard. The hooks keep the
// screen state; these keep the requests, so a test hands in a fake service and a store of its own.

import type { ServiceEndpoints } from '../../api/endpoints';
import type { ClientStoreApi, ToastKind } from '../../store';
import { passThrough } from '../../lib/passThrough';
import { copyAndSay } from '../../lib/copyText';

export interface QuestDeps {
  api: Pick<ServiceEndpoints, 'getGamification' | 'claimDailyStreak' | 'claimProgressiveQuest' | 'submitAimScore'>;
  store: ClientStoreApi;
  /** Resolves true only when the clipboard took the text. */
  copyText(text: string): Promise<boolean>;
  /** The link that adds the user as a friend, or leads to the download page without the app. */
  friendLink(username: string): string;
  /** The page's monotonic clock in ms, never the wall clock. */
  now(): number;
  random(): number;
}

export function createQuestActions(deps: QuestDeps) {
  const { api } = deps;
  const showToast = (kind: ToastKind, text: string) => deps.store.getState().showToast(kind, text);
  return {
    /** The store these actions change; the quests' components read the same one. */
    store: deps.store,
    load: () => api.getGamification(),
    claimDaily: () => api.claimDailyStreak(),
    claimQuest: (questId: string) => api.claimProgressiveQuest(questId),
    ...passThrough(api, ['submitAimScore']),
    now: () => deps.now(),
    random: () => deps.random(),
    showToast,
    showFailure: (error: unknown, fallback: string) => deps.store.getState().showFailure(error, fallback),

    // The referral card's copies: a success only when the clipboard took the text; otherwise an
    // error that still shows the text, so it can be copied by hand.
    async copyReferralCode(code: string): Promise<void> {
      await copyAndSay(deps.copyText, code, showToast, { kind: 'success', text: 'Kişisel davet kodun panoya kopyalandı!' });
    },
    async copyFriendLink(username: string): Promise<void> {
      await copyAndSay(deps.copyText, deps.friendLink(username), showToast, {
        kind: 'success',
        text: 'Paylaşılabilir Arkadaş Davet Linki kopyalandı! (Uygulama yüklü değilse indirme sayfasına yönlendirir)',
      });
    },
  };
}

export type QuestActions = ReturnType<typeof createQuestActions>;
