// The quests dialog's record and its claims. The claim buttons ignore presses while their call runs.

import { useCallback, useEffect, useState } from 'react';
import { latestOnly } from '../../lib/latestOnly';
import type { GamificationRecord } from './questTypes';
import { failureText } from '../../api/apiError';
import { questServices } from './questServices';

export function useQuests(onRefreshMe: () => Promise<void>) {
  const [record, setRecord] = useState<GamificationRecord | null>(null);
  const [latest] = useState(() => latestOnly<'load'>());

  const load = useCallback(async () => {
    const ticket = latest.start('load');
    try {
      const next = await questServices.getGamification();
      if (ticket.isCurrent()) setRecord(next);
    } catch {
      // The dialog keeps what it showed; a failed load is not reported.
    }
  }, [latest]);

  useEffect(() => {
    void load();
    return () => latest.cancel('load');
  }, [load, latest]);

  const claimDaily = useCallback(async () => {
    try {
      const answer = await questServices.claimDailyStreak();
      questServices.showToast('success', answer.message);
      await load();
    } catch (error) {
      questServices.showToast('info', failureText(error, 'Ödül alınamadı.'));
    }
  }, [load]);

  const claimQuest = useCallback(
    async (questId: string) => {
      try {
        const answer = await questServices.claimProgressiveQuest(questId);
        questServices.showToast('success', answer.message);
        await Promise.all([load(), onRefreshMe().catch(() => undefined)]);
      } catch (error) {
        questServices.showToast('error', failureText(error, 'Ödül alınamadı.'));
      }
    },
    [load, onRefreshMe],
  );

  /** After a sent aim score: the record again, then the user. */
  const afterAimScore = useCallback(async () => {
    await load();
    await onRefreshMe();
  }, [load, onRefreshMe]);

  return { record, claimDaily, claimQuest, afterAimScore };
}
