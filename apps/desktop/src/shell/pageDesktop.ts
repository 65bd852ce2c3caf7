// Desktop integration and deep links wired to the page's single instances.

import { serviceEndpoints } from '../api/endpoints';
import { pushToTalk, toggleDeafen, toggleMute } from '../features/calls';
import { leaveMediaRooms } from '../features/session';
import {
  getLaunchDeepLink,
  getRuntimeTelemetry,
  isHostPresent,
  onAppQuitting,
  onGameModeChanged,
  onPttState,
  onTrayAction,
  readyToQuit,
  setGameMode,
  subscribeNative,
} from '../native/NativeBridge';
import { clientStore } from '../store';
import { dialogOpenAbove, LAYERS } from '../ui';
import { captureAddressLink, handleDeepLinks, handleHandedLink, type DeepLinkDeps } from './deepLinks';
import { listenToHost, listenToShortcuts, startTelemetryPoll } from './desktopIntegration';
import { shellNavigation } from './pageNavigation';
import { abortableWait } from '../lib/abortableWait';

const state = () => clientStore.getState();

function storage(kind: 'localStorage' | 'sessionStorage'): Storage | null {
  try {
    return window[kind];
  } catch {
    return null;
  }
}

/** For the life of the shell, signed in or not. */
export function startDesktopIntegration(): () => void {
  captureAddressLink({ location: window.location, storage: storage('localStorage'), replaceAddress: (url) => history.replaceState(history.state, '', url) });
  const stopPoll = startTelemetryPoll(
    { state, getTelemetry: getRuntimeTelemetry, setNativeGameMode: setGameMode, updateRichStatus: (s) => serviceEndpoints.updateRichStatus(s) },
    isHostPresent(),
  );
  const stopHost = isHostPresent()
    ? listenToHost({
        state,
        onPttState: async (l) => (await onPttState(l)) ?? (() => undefined),
        onGameModeChanged: async (l) => (await onGameModeChanged(l)) ?? (() => undefined),
        onTrayAction: async (l) => (await onTrayAction(l)) ?? (() => undefined),
        onAppQuitting: async (l) => (await onAppQuitting(() => l())) ?? (() => undefined),
        leaveRooms: leaveMediaRooms,
        readyToQuit,
        pushToTalk,
        toggleMute,
        toggleDeafen,
      })
    : () => undefined;
  return () => {
    stopPoll();
    stopHost();
  };
}

export const startShortcuts = () =>
  listenToShortcuts(window, { state, toggleGameMode: () => shellNavigation.toggleGameMode(), dialogAbovePalette: () => dialogOpenAbove(LAYERS.palette) });

const deepLinkDeps: DeepLinkDeps = {
  launchLink: getLaunchDeepLink,
  local: storage('localStorage'),
  session: storage('sessionStorage'),
  ownUsername: () => state().user?.username ?? null,
  ownUserId: () => state().user?.id ?? null,
  sendFriendRequest: (name) => serviceEndpoints.sendFriendRequest(name),
  joinInvite: (code) => serviceEndpoints.joinInvite(code),
  refreshLists: () => shellNavigation.refreshLists(),
  openServer: (id) => shellNavigation.openServer(id),
  showToast: (kind, text) => state().showToast(kind, text),
  showFailure: (error, fallback) => state().showFailure(error, fallback),
  wait: abortableWait,
};

/**
 * At each sign-in the launch link (or the address's), then, while the account stays signed in, the
 * links that later starts of the app hand to this one.
 */
export function startDeepLinks(): () => void {
  // A link still waiting for the service is given up with the account's work.
  const stopped = new AbortController();
  void handleDeepLinks(deepLinkDeps, stopped.signal);
  const stopListening = subscribeNative('tomiza://deep-link', (link) => void handleHandedLink(deepLinkDeps, link, stopped.signal));
  return () => {
    stopped.abort();
    stopListening();
  };
}
