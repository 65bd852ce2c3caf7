// The attachments' actions wired to the page's single instances.

import { fetchMediaBlobUrl, fetchMediaOnce } from '../../api/client';
import { serviceEndpoints } from '../../api/endpoints';
import { saveObjectUrl } from '../../lib/downloadJson';
import { clientStore } from '../../store';
import { createAttachmentActions } from './attachmentActions';

export const attachmentActions = createAttachmentActions({
  api: serviceEndpoints,
  store: clientStore,
  fetchBlob: fetchMediaBlobUrl,
  fetchOnce: fetchMediaOnce,
  revoke: (url) => URL.revokeObjectURL(url),
  save: saveObjectUrl,
});
