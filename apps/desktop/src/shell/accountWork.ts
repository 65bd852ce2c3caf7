// What runs while an account is signed in. It starts when an account signs in (the boot's
// restore, the sign-in screen, an account switch) and stops when the user is gone or another
// account replaces it; a fresh record of the same account starts nothing again.

import type { RecordId } from '../api/records';
import { gatewayClient } from '../gateway';
import { installGatewayDispatch } from '../gateway/dispatch';
import { clientStore } from '../store';
import { startChestTicking } from './chestActions';
import { pageDispatchContext } from './pageDispatch';
import { startDeepLinks, startShortcuts } from './pageDesktop';
import { shellNavigation } from './pageNavigation';

/** Starts one piece of per-account work and answers how to stop it. */
export type AccountTask = (userId: RecordId) => (() => void) | void;

/** Asks once per sign-in for permission to show system notifications; the answer is not needed. */
const askForNotifications: AccountTask = () => {
  try {
    if (typeof Notification !== 'undefined' && Notification.permission === 'default') {
      void Notification.requestPermission().catch(() => undefined);
    }
  } catch {
    // Web views without the facility simply show no notifications.
  }
};

/**
 * The lists, then the gateway connection with the new account's token, reporting its round trips
 * to the store and handing every event to the dispatch. Stopping removes both listeners first, so
 * nothing the old connection still delivers reaches the next account.
 */
const connectGateway: AccountTask = () => {
  void shellNavigation.refreshLists();
  gatewayClient.connect();
  const stopPing = gatewayClient.onPing((roundTripMs) => clientStore.getState().setTelemetry({ wsPingMs: roundTripMs }));
  const stopDispatch = installGatewayDispatch(gatewayClient, pageDispatchContext);
  return () => {
    stopPing();
    stopDispatch();
    gatewayClient.disconnect();
  };
};

/** In start order; they stop in reverse. */
export const ACCOUNT_TASKS: AccountTask[] = [askForNotifications, startChestTicking, startShortcuts, connectGateway, startDeepLinks];

export function startAccountWork(userId: RecordId, tasks: readonly AccountTask[] = ACCOUNT_TASKS): () => void {
  const stops: (() => void)[] = [];
  for (const task of tasks) {
    try {
      const stop = task(userId);
      if (stop) stops.push(stop);
    } catch {
      // One piece failing to start must not keep the others from running.
    }
  }
  return () => {
    for (const stop of stops.reverse()) {
      try {
        stop();
      } catch {
        // Likewise on the way down.
      }
    }
  };
}
