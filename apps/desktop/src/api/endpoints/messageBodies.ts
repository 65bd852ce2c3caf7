// The body `sendMessage` carries for each kind of message the composer and its tools send.

import type { RecordId } from '../records';
import type { SendMessageBody } from './types';

/** Receiving clients play no tone for a message that begins with this. */
export const SILENT_PREFIX = '🔕 [Sessiz] ';

export const VOICE_NOTE_FILE_NAME = 'voice-note.webm';

export function textMessageBody(
  text: string,
  options: { silent?: boolean; replyTo?: RecordId | null } = {},
): SendMessageBody {
  return {
    content: options.silent ? SILENT_PREFIX + text : text,
    message_type: 'text',
    reply_to_message_id: options.replyTo || undefined,
  };
}

export function fileMessageBody(
  fileName: string,
  uploadId: RecordId,
  replyTo?: RecordId | null,
): SendMessageBody {
  return {
    content: fileName,
    message_type: 'media',
    attachment_ids: [uploadId],
    reply_to_message_id: replyTo || undefined,
  };
}

/** An image from the image studio; a sticker goes without a caption. */
export function editedImageMessageBody(
  fileName: string,
  uploadId: RecordId,
  savedAsSticker: boolean,
): SendMessageBody {
  return {
    content: savedAsSticker ? '' : fileName,
    message_type: 'media',
    attachment_ids: [uploadId],
  };
}

export function voiceNoteMessageBody(uploadId: RecordId): SendMessageBody {
  return { content: '', message_type: 'voice_note', attachment_ids: [uploadId] };
}

/** A copy of another message's text; attachments, replies and reactions stay behind. */
export function forwardedMessageBody(
  senderDisplayName: string | null | undefined,
  text: string,
): SendMessageBody {
  return {
    content: `↪ İletilen mesaj (${senderDisplayName || 'Kullanıcı'}):\n${text}`,
    message_type: 'text',
  };
}

/** A saved sticker travels as text plus the media id at the end of its address. */
export function savedStickerMessageBody(title: string, mediaUrl: string): SendMessageBody {
  const mediaId = mediaUrl.slice(mediaUrl.lastIndexOf('/') + 1);
  return {
    content: `✨ [Çıkartma: ${title}]`,
    message_type: 'text',
    attachment_ids: mediaId ? [mediaId] : undefined,
  };
}
