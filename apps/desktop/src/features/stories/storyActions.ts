// Sharing a 24-hour note.

import type { ServiceEndpoints } from '../../api/endpoints';
import type { ClientStoreApi } from '../../store';

export interface StoryDeps {
  api: Pick<ServiceEndpoints, 'createStory'>;
  store: ClientStoreApi;
  ask(question: string): string | null;
}

export function createStoryActions({ api, store, ask }: StoryDeps) {
  return {
    /** The store these actions change; the stories bar reads the same one. */
    store,
    /** Asks for the note; after it is shared, `refreshLists` brings it into the bar. */
    async shareStory(refreshLists: () => Promise<void>): Promise<void> {
      const text = (ask('24 saatlik durum / hikaye notun:') ?? '').trim();
      if (!text) return;
      try {
        await api.createStory(text);
        await refreshLists();
        store.getState().showToast('success', '24 saatlik hikayen paylaşıldı!');
      } catch {
        // Sharing a story is a small extra; a failure is not worth interrupting the user.
      }
    },
  };
}

export type StoryActions = ReturnType<typeof createStoryActions>;
