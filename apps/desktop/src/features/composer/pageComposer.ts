// The composer's actions wired to the page's single instances.

import { serviceEndpoints } from '../../api/endpoints';
import { randomUuid } from '../../api/uuid';
import { placeKeeper } from '../session';
import { clientStore } from '../../store';
import { createComposerActions } from './composerActions';

export const composerActions = createComposerActions({
  api: serviceEndpoints,
  store: clientStore,
  // Intervals only: a monotonic clock, which a wall clock set back cannot stop.
  now: () => performance.now(),
  // A failed send whose conversation is no longer open leaves its text there as the kept draft.
  keepDraft: (userId, conversationId, update) => placeKeeper.keepDraft(userId, conversationId, update),
  // Kept until the service confirms, so a renderer that dies meanwhile loses nothing typed.
  holdSending: (userId, conversationId, text) => placeKeeper.holdSending(userId, conversationId, text),
  newKey: randomUuid,
});
