// The app lock's one action: a typed PIN checked against the stored one. A wrong PIN, or a check
// that fails outright, says so and keeps the lock; the screen never waits on it forever.

import type { ClientStoreApi } from '../../store';

export const WRONG_PIN_TEXT = 'PIN kodu hatalı.';

export interface LockDeps {
  store: ClientStoreApi;
}

export function createLockActions({ store }: LockDeps) {
  return {
    store,
    /** The typed text is compared as it stands: a blank around the PIN is part of what was typed. */
    async unlock(pin: string): Promise<boolean> {
      const unlocked = await store
        .getState()
        .unlockApp(pin)
        .catch(() => false);
      if (!unlocked) store.getState().showToast('error', WRONG_PIN_TEXT);
      return unlocked;
    },
  };
}

export type LockActions = ReturnType<typeof createLockActions>;
