// Uploads, view-once media and stickers.

import { attachmentRecord } from '../records';
import { stickerRecord } from './answers';
import { decoded, decodedList, get, send, sendJson, servicePath, type EndpointClient } from './request';

/** The multipart form of an upload; the browser sets its content type and boundary. */
export function uploadForm(file: Blob, fileName: string, durationMs?: number): FormData {
  const form = new FormData();
  // A File of its own carries the given name on every form implementation, also where the
  // third argument of append is ignored for plain blobs.
  form.append('file', new File([file], fileName, { type: file.type }));
  if (durationMs !== undefined && durationMs > 0) {
    form.append('duration_ms', String(Math.round(durationMs)));
  }
  return form;
}

export function mediaEndpoints({ apiRequest }: EndpointClient) {
  return {
    uploadMedia: (file: Blob, fileName: string, durationMs?: number) =>
      apiRequest('/api/v1/media/upload', {
        method: 'POST',
        body: uploadForm(file, fileName, durationMs),
      }).then(decoded('attachment', attachmentRecord)),

    /** Sent once the view-once media has been shown. */
    consumeViewOnceMedia: async (mediaId: string) =>
      apiRequest<void>(servicePath`/api/v1/media/${mediaId}/consume-once`, send('POST')),

    listStickers: () => apiRequest('/api/v1/stickers', get()).then(decodedList('sticker', stickerRecord)),

    createSticker: (title: string, mediaUrl: string) =>
      apiRequest<void>('/api/v1/stickers', sendJson('POST', { title, media_url: mediaUrl })),
  };
}
