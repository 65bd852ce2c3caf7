// The shell's navigation wired to the page's single instances.

import { serviceEndpoints } from '../api/endpoints';
import { joinVoiceChannel, startDmCall } from '../features/calls';
import { setStories } from '../features/stories';
import { gatewayClient } from '../gateway';
import { setGameMode } from '../native/NativeBridge';
import { clientStore } from '../store';
import { createSyncAnchors } from './reconnectCatchUp';
import { createShellNavigation } from './shellNavigation';
import { patchShell } from './shellStore';

/** What the signed-in account has had from the service itself, per conversation: where a catch-up starts. */
export const pageSyncAnchors = createSyncAnchors();

export const shellNavigation = createShellNavigation({
  state: () => clientStore.getState(),
  api: serviceEndpoints,
  setStories,
  showSuspendedServer: (suspendedServer) => patchShell({ suspendedServer }),
  setNativeGameMode: setGameMode,
  sendPresence: (status, activity) => gatewayClient.sendPresence(status, activity),
  joinVoiceChannel,
  startDmCall,
  messagesListed: (conversationId, page) => pageSyncAnchors.noteListed(conversationId, page),
});
