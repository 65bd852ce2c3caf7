import type { AttachmentRecord } from '../../api/records';

export type AttachmentKind = 'view-once' | 'sticker' | 'image' | 'voice' | 'video' | 'file';

/** What an attachment is, from its name first and then its detected type. */
export function attachmentKind(attachment: Pick<AttachmentRecord, 'original_filename' | 'detected_mime'>): AttachmentKind {
  const name = attachment.original_filename ?? '';
  const mime = attachment.detected_mime ?? '';
  if (name.startsWith('view_once_')) return 'view-once';
  if (mime.startsWith('image/')) return name.startsWith('sticker_') ? 'sticker' : 'image';
  if (mime.startsWith('audio/')) return 'voice';
  if (mime.startsWith('video/')) return 'video';
  return 'file';
}

/** The same 18 bars for every voice note. */
export const VOICE_NOTE_BARS = [35, 68, 52, 88, 44, 76, 95, 60, 40, 82, 70, 50, 90, 62, 45, 78, 55, 40] as const;

export const PLAYBACK_RATES = [1, 1.5, 2] as const;

export function nextPlaybackRate(rate: number): number {
  const index = PLAYBACK_RATES.indexOf(rate as (typeof PLAYBACK_RATES)[number]);
  return PLAYBACK_RATES[(index + 1) % PLAYBACK_RATES.length];
}
