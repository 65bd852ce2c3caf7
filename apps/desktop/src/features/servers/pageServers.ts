// The server actions wired to the page's single instances.

import { buildShareLink } from '../../api/client';
import { serviceEndpoints } from '../../api/endpoints';
import { copyText } from '../../lib/copyText';
import { clientStore } from '../../store';
import { createServerActions } from './serverActions';

export const serverActions = createServerActions({
  api: serviceEndpoints,
  store: clientStore,
  copyText,
  inviteLink: (code) => buildShareLink({ invite: code }),
});
