import { createStore, type StoreApi } from 'zustand/vanilla';
import { createAccountSlice } from './accountSlice';
import { createMessagesSlice } from './messagesSlice';
import { createNavigationSlice } from './navigationSlice';
import { createPrefsSlice } from './prefsSlice';
import type { ClientState, StoreEnvironment } from './storeTypes';

export type ClientStoreApi = StoreApi<ClientState>;

/** Builds one client store from its slices; the page makes exactly one, tests make their own. */
export function createClientStore(env: StoreEnvironment): ClientStoreApi {
  return createStore<ClientState>()((...a) => ({
    ...createAccountSlice(...a),
    ...createPrefsSlice(env)(...a),
    ...createNavigationSlice(...a),
    ...createMessagesSlice(...a),
  }));
}
