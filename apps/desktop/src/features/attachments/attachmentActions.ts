// What attachments ask of the service: protected media as blob addresses from the shared cache, a
// file saved under its own name, and a view-once item's media fetched apart and reported as seen.

import type { ServiceEndpoints } from '../../api/endpoints';
import type { ClientStoreApi } from '../../store';

export interface ViewOnceDeps {
  /** A blob address of its own, outside the shared cache: the viewer revokes it on close. */
  fetchOnce(address: string): Promise<string>;
  consume(mediaId: string): Promise<unknown>;
  revoke(url: string): void;
}

export interface AttachmentDeps {
  api: Pick<ServiceEndpoints, 'consumeViewOnceMedia'>;
  /** The store avatars read their users' frames from. */
  store: ClientStoreApi;
  /** A protected media address as a blob address, through the shared cache. */
  fetchBlob(address: string): Promise<string>;
  fetchOnce(address: string): Promise<string>;
  revoke(url: string): void;
  save(url: string, fileName: string): void;
}

export function createAttachmentActions(deps: AttachmentDeps) {
  const viewOnce: ViewOnceDeps = {
    fetchOnce: deps.fetchOnce,
    consume: (mediaId) => deps.api.consumeViewOnceMedia(mediaId),
    revoke: deps.revoke,
  };
  return {
    store: deps.store,
    fetchBlob: deps.fetchBlob,
    viewOnce,

    /** Saves a file attachment under its own name; a failed fetch saves nothing. */
    downloadMedia(address: string, fileName: string): void {
      deps.fetchBlob(address).then(
        (url) => deps.save(url, fileName),
        () => undefined,
      );
    },
  };
}

export type AttachmentActions = ReturnType<typeof createAttachmentActions>;
