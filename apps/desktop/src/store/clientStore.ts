import { clearMediaCache } from '../api/client';
import { toneSynth } from '../media/ToneSynth';
import { createClientStore } from './createClientStore';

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
