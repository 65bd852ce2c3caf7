// What the appearance tab does beyond the store's own switches: the entrance sound, heard as it is chosen.

import type { ClientStoreApi } from '../../../store';

export interface AppearanceDeps {
  store: ClientStoreApi;
  tones: { playVoiceJoin(entranceSound?: string): void };
}

export function createAppearanceActions({ store, tones }: AppearanceDeps) {
  return {
    /** The sound others hear as the user joins a room; played here at once so the choice is heard. */
    chooseEntranceSound(id: string): void {
      store.getState().patchVoice({ entranceSound: id });
      tones.playVoiceJoin(id);
    },
  };
}
