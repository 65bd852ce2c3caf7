// What runs while an account is signed in. It starts when an account signs in (the boot's
// restore, the sign-in screen, an account switch) and stops when the user is gone or another
// account replaces it; a fresh record of the same account starts nothing again.

import type { RecordId } from '../api/records';
import { onSessionEnded } from '../api/client';
import { gatewayClient, gatewaySubscriptions } from '../gateway';
import { dropLostSession, placeKeeper } from '../features/session';
import { installGatewayDispatch } from '../gateway/dispatch';
import { GATEWAY_HANDLERS } from './gatewayHandlerTable';
import { clientStore } from '../store';
import { serviceEndpoints } from '../api/endpoints';
import { chestActions } from '../features/rewards';
import { reloadConversationPins } from '../features/conversation';
import { normalizeMessage } from '../store/messageLists';
import { pageDispatchContext, pageIsAway } from './pageDispatch';
import { startDeepLinks, startShortcuts } from './pageDesktop';
import { pageSyncAnchors, shellNavigation } from './pageNavigation';
import { createReconnectCatchUp } from './reconnectCatchUp';
import { watchWindowActivity } from '../lib/windowActivity';
import { watchConnection } from './connectionNotice';
import { reportRoundTrips } from './roundTrips';
import { restateGamePresence } from './gamePresence';
import { retryUntilDone } from '../lib/retryUntilDone';
import { patchShell } from './shellStore';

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

const catchUpAfterReconnect = createReconnectCatchUp({
  state: () => clientStore.getState(),
  api: serviceEndpoints,
  heldMessages: (conversationId) => clientStore.getState().messagesByConv[conversationId] ?? [],
  anchors: pageSyncAnchors,
  reloadPins: reloadConversationPins,
  // A held message equal to the service's copy stays the same object, so its row is not drawn again.
  same: (held, fresh) => JSON.stringify(held) === JSON.stringify(normalizeMessage(fresh)),
  refreshLists: () => shellNavigation.loadLists(),
  isAway: () => pageIsAway(),
});

/**
 * The lists, then the gateway connection with the new account's token, reporting its round trips
 * to the store and handing every event to the dispatch. Every reconnection catches up on what was
 * pushed while the connection was down (the first connection follows the lists asked for here).
 * The lists and each catch-up are tried again until they come back: a service that was away or busy
 * just then would otherwise leave the sidebar empty, or what came during the drop unseen and
 * uncounted, until the next reconnection. Stopping removes the listeners first, so nothing the old
 * connection still delivers reaches the next account.
 */
const connectGateway: AccountTask = () => {
  let retrying: AbortController | null = null;
  // A newer catch-up takes over from the one still being tried: it asks for all of it again.
  const keepTrying = (attempt: () => Promise<boolean>) => {
    retrying?.abort();
    const run = new AbortController();
    retrying = run;
    void retryUntilDone(attempt, run.signal);
  };
  keepTrying(() => shellNavigation.loadLists());
  let opened = 0;
  const stopOpen = gatewayClient.onOpen(() => {
    opened += 1;
    if (opened > 1) keepTrying(catchUpAfterReconnect);
  });
  // Only what the gateway itself delivers moves a conversation's anchor; the user's own sends come
  // back by REST even while the socket is down.
  const stopAnchors = gatewaySubscriptions.subscribe('message.created', (event) =>
    pageSyncAnchors.noteDelivered(event.message.conversation_id, event.message),
  );
  const stopNotice = watchConnection(gatewayClient, (gatewayAway) => patchShell({ gatewayAway }));
  const stopWait = gatewayClient.onServiceWait((gatewayWaitMs) => patchShell({ gatewayWaitMs }));
  const stopPresence = restateGamePresence(gatewayClient, () => clientStore.getState().gameMode);
  gatewayClient.connect();
  const stopPing = reportRoundTrips(gatewayClient, (wsPingMs) => clientStore.getState().setTelemetry({ wsPingMs }));
  const stopDispatch = installGatewayDispatch(gatewayClient, pageDispatchContext, { table: GATEWAY_HANDLERS, subscriptions: gatewaySubscriptions });
  return () => {
    retrying?.abort();
    stopPresence();
    stopOpen();
    stopAnchors();
    pageSyncAnchors.clear();
    stopPing();
    stopDispatch();
    gatewayClient.disconnect();
    stopWait();
    stopNotice();
  };
};

/**
 * A session the service will not renew ends here at once, whatever found out (the gateway's
 * reconnection, a click, a timer): a signed-in screen whose every action fails helps nobody.
 */
const watchSession: AccountTask = () => onSessionEnded(() => void dropLostSession());


/** The open place and the drafts follow the account across a reload of the page or a new sign-in. */
const keepPlace: AccountTask = (userId) => placeKeeper.start(userId, shellNavigation);

/**
 * Messages that arrive in the open conversation while the user is away from the window stay unread;
 * coming back to the window, where they are on screen, reads them.
 */
const readOnReturn: AccountTask = () =>
  watchWindowActivity(window, (active) => {
    if (active) void shellNavigation.markOpenConversationRead();
  });

/** In start order; they stop in reverse. */
export const ACCOUNT_TASKS: AccountTask[] = [
  askForNotifications,
  chestActions.startTicking,
  startShortcuts,
  watchSession,
  connectGateway,
  readOnReturn,
  keepPlace,
  startDeepLinks,
];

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
