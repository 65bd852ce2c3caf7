// What a view-once item needs of the service: the media fetched outside the shared cache, and the
// service told that it was seen.

import { fetchMediaOnce } from '../../api/client';
import { serviceEndpoints } from '../../api/endpoints';

export interface ViewOnceDeps {
  /** A blob address of its own, outside the shared cache: the viewer revokes it on close. */
  fetchOnce(address: string): Promise<string>;
  consume(mediaId: string): Promise<unknown>;
  revoke(url: string): void;
}

export const pageViewOnceDeps: ViewOnceDeps = {
  fetchOnce: fetchMediaOnce,
  consume: (id) => serviceEndpoints.consumeViewOnceMedia(id),
  revoke: (url) => URL.revokeObjectURL(url),
};
