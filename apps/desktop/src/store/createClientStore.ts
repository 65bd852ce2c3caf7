import { createStore } from 'zustand/vanilla';
import { createConversationsSlice } from './conversationsSlice';
import { createConversationViewSlice } from './conversationViewSlice';
import { createCosmeticsSlice } from './cosmeticsSlice';
import { createDeviceSlice } from './deviceSlice';
import { createFriendsSlice } from './friendsSlice';
import { holdNotifications, type BatchingStore } from './heldNotifications';
import { createServersSlice } from './serversSlice';
import { createSessionSlice } from './sessionSlice';
import type { ClientState, StoreEnvironment } from './storeTypes';
import { createUiSlice } from './uiSlice';
import { createVoiceSlice } from './voiceSlice';

export type ClientStoreApi = BatchingStore<ClientState>;

/** Builds one client store from its slices; the page makes exactly one, tests make their own. */
export function createClientStore(env: StoreEnvironment): ClientStoreApi {
  const api = createStore<ClientState>()((...a) => ({
    ...createSessionSlice(...a),
    ...createConversationsSlice(...a),
    ...createConversationViewSlice(...a),
    ...createServersSlice(...a),
    ...createFriendsSlice(...a),
    ...createVoiceSlice(...a),
    ...createUiSlice(...a),
    ...createDeviceSlice(env)(...a),
    ...createCosmeticsSlice(...a),
  }));
  return holdNotifications(api);
}
