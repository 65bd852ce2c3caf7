// One aim run at a time for as long as the dialog is open. The run's score is sent once, when its
// clock runs out; closing the dialog mid-run stops the clock and sends nothing.

import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { AIM_START, AIM_TICK_MS, hitTarget, startRun, tickRun, type AimArenaState } from './aimArena';
import { useQuestActions } from './questsContext';

export function useAimArena(onScoreSent: () => Promise<void>) {
  const actions = useQuestActions();
  const [arena, setArena] = useState<AimArenaState>(AIM_START);
  // The rules read and write the newest state synchronously: two presses inside one frame both count,
  // and the tick that ends the run sees every hit before it.
  const current = useRef(AIM_START);
  const onScoreSentRef = useRef(onScoreSent);
  onScoreSentRef.current = onScoreSent;

  const commit = (next: AimArenaState) => {
    current.current = next;
    setArena(next);
  };

  const tick = useCallback(() => {
    const { state, submitScore } = tickRun(current.current, actions.now());
    commit(state);
    if (submitScore === null) return;
    void (async () => {
      try {
        const answer = await actions.submitAimScore(submitScore);
        actions.showToast('success', answer.message);
        await onScoreSentRef.current();
      } catch {
        // A lost score is not reported; the run is over either way.
      }
    })();
  }, [actions]);

  useEffect(() => {
    if (!arena.running) return;
    tick();
    const timer = setInterval(tick, AIM_TICK_MS);
    return () => clearInterval(timer);
  }, [arena.running, tick]);

  const start = useCallback(() => commit(startRun(actions.now(), actions.random)), [actions]);
  const hit = useCallback(() => commit(hitTarget(current.current, actions.now(), actions.random)), [actions]);

  return { arena, start, hit };
}
