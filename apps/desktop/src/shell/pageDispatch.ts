// The gateway dispatch's context, wired to the page's single instances.

import { serviceEndpoints } from '../api/endpoints';
import { gatewaySubscriptions } from '../gateway';
import type { createKeyedTimers, DispatchContext } from '../gateway/dispatch';
import { toneSynth } from '../media/ToneSynth';
import { stageBackgroundUpdate } from '../native/NativeBridge';
import { clientStore } from '../store';
import { showDesktopNotification } from '../updates/desktopNotification';
// The conversation's own page wiring, not its index: the gateway's probe page loads this file without the components.
import { conversationActions } from '../features/conversation/pageConversation';
import { dropEndedSession } from '../features/session';
import { shellNavigation } from './pageNavigation';

/** The user is away when the page is hidden or the window does not have the focus. */
export function pageIsAway(doc: Document = document): boolean {
  return doc.visibilityState === 'hidden' || !doc.hasFocus();
}

export function pageDispatchContext(timers: ReturnType<typeof createKeyedTimers>): DispatchContext {
  return {
    state: () => clientStore.getState(),
    batch: clientStore.batch,
    api: serviceEndpoints,
    tones: toneSynth,
    notify: showDesktopNotification,
    isAway: () => pageIsAway(),
    now: () => Date.now(),
    restartTimer: timers.restart,
    cancelTimer: timers.cancel,
    stageUpdate: stageBackgroundUpdate,
    endTerminatedSession: () => void dropEndedSession(),
    nav: shellNavigation,
    lists: { reloadPins: conversationActions.reloadPins, reloadPolls: conversationActions.reloadPolls },
    subscribe: gatewaySubscriptions.subscribe,
  };
}
