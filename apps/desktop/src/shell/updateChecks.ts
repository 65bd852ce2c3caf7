// The update checks after boot: every 90 s and whenever F5 goes down, for the life of the shell.
// They only offer a staged update through the banner; they never wait and never install.

import type { StagedUpdateMeta } from '../native/NativeBridge';
import type { UpdateCheckResult } from '../updates/checkForUpdates';

export const UPDATE_CHECK_INTERVAL_MS = 90_000;

export function startLaterUpdateChecks(
  check: () => Promise<UpdateCheckResult>,
  showUpdateBanner: (update: StagedUpdateMeta) => void,
  target: Pick<Window, 'addEventListener' | 'removeEventListener'> = window,
): () => void {
  let stopped = false;
  let pending = false;
  const runCheck = () => {
    // A trigger while our check still runs (the timer, a held F5) adds nothing.
    if (pending) return;
    pending = true;
    check()
      .then((result) => {
        if (!stopped && result.stagedUpdate) showUpdateBanner(result.stagedUpdate);
      })
      .catch(() => undefined)
      .finally(() => {
        pending = false;
      });
  };
  // The key's own action (a reload in a browser) is left alone.
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'F5') runCheck();
  };
  const timer = setInterval(runCheck, UPDATE_CHECK_INTERVAL_MS);
  target.addEventListener('keydown', onKeyDown as EventListener);
  return () => {
    stopped = true;
    clearInterval(timer);
    target.removeEventListener('keydown', onKeyDown as EventListener);
  };
}
