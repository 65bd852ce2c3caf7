import { useStore } from 'zustand';
import { clearMediaCache } from '../api/client';
import { toneSynth } from '../media/ToneSynth';
import { createClientStore } from './createClientStore';
import type { ClientState } from './storeTypes';

function pageStorage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    // Some privacy settings make merely touching localStorage throw; preferences then last a session.
    return null;
  }
}

/** The page's one client store; code outside components reads it with `clientStore.getState()`. */
export const clientStore = createClientStore({
  storage: pageStorage,
  clearMediaCache,
  setSoundsEnabled: (on) => toneSynth.setEnabled(on),
});

/** Subscribes a component to one narrow slice of the store. */
export function useClientStore<T>(selector: (state: ClientState) => T): T {
  return useStore(clientStore, selector);
}
