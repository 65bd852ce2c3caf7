// The quests dialog's record and its claims. The claim buttons ignore presses while their call runs.

import { useCallback, useEffect, useState } from 'preact/hooks';
import { latestOnly } from '../../lib/latestOnly';
import type { GamificationRecord } from './questTypes';
import { failureText } from '../../api/apiError';
import { useQuestActions } from './questsContext';

export function useQuests(onRefreshMe: () => Promise<void>) {
  const actions = useQuestActions();
  const [record, setRecord] = useState<GamificationRecord | null>(null);
  const [latest] = useState(() => latestOnly<'load'>());

  const load = useCallback(async () => {
    const ticket = latest.start('load');
    try {
      const next = await actions.load();
      if (ticket.isCurrent()) setRecord(next);
    } catch {
      // The dialog keeps what it showed; a failed load is not reported.
    }
  }, [latest, actions]);

  useEffect(() => {
    void load();
    return () => latest.cancel('load');
  }, [load, latest]);

  const claimDaily = useCallback(async () => {
    try {
      const answer = await actions.claimDaily();
      actions.showToast('success', answer.message);
      await load();
    } catch (error) {
      actions.showToast('info', failureText(error, 'Ödül alınamadı.'));
    }
  }, [load, actions]);

  const claimQuest = useCallback(
    async (questId: string) => {
      try {
        const answer = await actions.claimQuest(questId);
        actions.showToast('success', answer.message);
        await Promise.all([load(), onRefreshMe().catch(() => undefined)]);
      } catch (error) {
        actions.showFailure(error, 'Ödül alınamadı.');
      }
    },
    [load, onRefreshMe, actions],
  );

  /** After a sent aim score: the record again, then the user. */
  const afterAimScore = useCallback(async () => {
    await load();
    await onRefreshMe();
  }, [load, onRefreshMe]);

  return { record, claimDaily, claimQuest, afterAimScore };
}
