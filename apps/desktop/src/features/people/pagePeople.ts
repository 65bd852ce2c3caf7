// The people actions wired to the page's single instances.

import { buildShareLink, fetchMediaBlobUrl } from '../../api/client';
import { serviceEndpoints } from '../../api/endpoints';
import { copyText } from '../../lib/copyText';
import { clientStore } from '../../store';
import { createPeopleActions } from './peopleActions';

export const peopleActions = createPeopleActions({
  api: serviceEndpoints,
  store: clientStore,
  copyText,
  friendLink: (username) => buildShareLink({ friend: username }),
  mediaBlobUrl: fetchMediaBlobUrl,
});
