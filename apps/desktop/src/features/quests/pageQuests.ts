// The quest actions wired to the page's single instances.

import { buildShareLink } from '../../api/client';
import { serviceEndpoints } from '../../api/endpoints';
import { copyText } from '../../lib/copyText';
import { clientStore } from '../../store';
import { createQuestActions } from './questActions';

export const questActions = createQuestActions({
  api: serviceEndpoints,
  store: clientStore,
  copyText,
  friendLink: (username) => buildShareLink({ friend: username }),
  now: () => performance.now(),
  random: () => Math.random(),
});
