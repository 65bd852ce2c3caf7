import { describe, expect, it } from 'vitest';
import {
  editedImageMessageBody,
  fileMessageBody,
  forwardedMessageBody,
  savedStickerMessageBody,
  textMessageBody,
  voiceNoteMessageBody,
} from './messageBodies';
import type { SendMessageBody } from './types';

describe('message bodies by kind', () => {
  it.each<[string, SendMessageBody, object]>([
    ['typed text', textMessageBody('gg', { replyTo: 'm0' }), { content: 'gg', message_type: 'text', reply_to_message_id: 'm0' }],
    ['silent text', textMessageBody('gg', { silent: true }), { content: '🔕 [Sessiz] gg', message_type: 'text' }],
    ['a file', fileMessageBody('rapor.pdf', 'up1', null), { content: 'rapor.pdf', message_type: 'media', attachment_ids: ['up1'] }],
    ['an edited image', editedImageMessageBody('foto.png', 'up2', false), { content: 'foto.png', message_type: 'media', attachment_ids: ['up2'] }],
    ['an edited image saved as a sticker', editedImageMessageBody('foto.png', 'up2', true), { content: '', message_type: 'media', attachment_ids: ['up2'] }],
    ['a voice note', voiceNoteMessageBody('up3'), { content: '', message_type: 'voice_note', attachment_ids: ['up3'] }],
    ['a forward', forwardedMessageBody('Ali', 'selam'), { content: '↪ İletilen mesaj (Ali):\nselam', message_type: 'text' }],
    ['a forward of a nameless sender', forwardedMessageBody('', 'selam'), { content: '↪ İletilen mesaj (Kullanıcı):\nselam', message_type: 'text' }],
    ['a saved sticker', savedStickerMessageBody('kedi', '/api/v1/media/st9'), { content: '✨ [Çıkartma: kedi]', message_type: 'text', attachment_ids: ['st9'] }],
    ['a saved sticker whose address ends in "/"', savedStickerMessageBody('kedi', '/api/v1/media/'), { content: '✨ [Çıkartma: kedi]', message_type: 'text' }],
  ])('%s', (_kind, body, sent) => {
    // What goes over the wire: keys with no value are left out of the JSON text.
    expect(JSON.parse(JSON.stringify(body))).toEqual(sent);
  });
});
