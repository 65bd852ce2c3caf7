// What the message list derives from the store's messages: the search result, the rows with
// their grouping, and the texts of the header, receipts and typing line.

import type { CosmeticsRecord, MessageRecord, PresenceStatus, RecordId } from '../../api/records';
import { coarsePresenceLabel } from '../../lib/display';
import { foldedMatcher } from '../../lib/foldText';
import { spokenText } from './richText/richTextParse';
import { ANNOUNCED_TEXT_MAX, boundedText as boundedTextTo } from '../../lib/boundedText';

export { ANNOUNCED_TEXT_MAX };

/** A later message from the same sender within this time joins the group above it. */
export const GROUP_WINDOW_MS = 300_000;

export function searchMessages(messages: MessageRecord[], query: string): MessageRecord[] {
  if (query.trim() === '') return messages;
  const matches = foldedMatcher(query);
  return messages.filter((m) => matches(m.content) || matches(m.sender_display_name));
}

/** Whether each shown message continues the group of the shown message before it. */
export function groupContinuations(shown: MessageRecord[]): boolean[] {
  return shown.map((message, i) => {
    const previous = i > 0 ? shown[i - 1] : null;
    if (!previous || previous.sender_id !== message.sender_id || message.reply_to_message_id) return false;
    return Date.parse(message.created_at) - Date.parse(previous.created_at) < GROUP_WINDOW_MS;
  });
}

export function senderName(message: Pick<MessageRecord, 'sender_display_name' | 'sender_username'>): string {
  return message.sender_display_name || message.sender_username || 'Kullanıcı';
}

const twoDigits = (n: number) => (n < 10 ? `0${n}` : String(n));

/** Hours and minutes as tr-TR writes them ("09:05"), built by hand: a list formats it for every row. */
export function clockTime(createdAt: string): string {
  const at = new Date(createdAt);
  return Number.isNaN(at.getTime()) ? '' : `${twoDigits(at.getHours())}:${twoDigits(at.getMinutes())}`;
}

export type ReceiptMark = 'read' | 'delivered' | 'sent';

export function receiptMark(message: Pick<MessageRecord, 'read_count' | 'delivered_count'>): ReceiptMark {
  if (message.read_count > 0) return 'read';
  return message.delivered_count > 0 ? 'delivered' : 'sent';
}

export function typingLine(typerCount: number): string | null {
  if (typerCount <= 0) return null;
  return typerCount === 1 ? 'Yazıyor...' : `${typerCount} kişi yazıyor...`;
}

/** The header's status line under a direct peer's name. */
export function peerStatusLine(
  typing: boolean,
  cosmetics: Pick<CosmeticsRecord, 'game_activity' | 'custom_status_emoji' | 'custom_status_text'> | undefined,
  presence: PresenceStatus | string | undefined,
): string {
  if (typing) return 'Yazıyor...';
  if (cosmetics?.game_activity) return `🎮 ${cosmetics.game_activity}`;
  if (cosmetics?.custom_status_text) return `${cosmetics.custom_status_emoji || '💬'} ${cosmetics.custom_status_text}`;
  return coarsePresenceLabel(presence);
}

export const WALLPAPERS = [null, 't-wp-aurora', 't-wp-cybergrid', 't-wp-sunset'] as const;
export type Wallpaper = (typeof WALLPAPERS)[number];

export function wallpaperCycle(current: Wallpaper): Wallpaper {
  return WALLPAPERS[(WALLPAPERS.indexOf(current) + 1) % WALLPAPERS.length];
}

/** One line per loaded message, oldest first, no final line feed. */
export function exportConversationText(messages: MessageRecord[]): string {
  return messages
    .map((m) => {
      const at = new Date(m.created_at);
      const stamp = Number.isNaN(at.getTime()) ? m.created_at : at.toLocaleString('tr-TR');
      return `[${stamp}] ${m.sender_display_name || 'Kullanıcı'}: ${m.content || '[Medya/Dosya]'}`;
    })
    .join('\n');
}

/** The download's name; a path separator in the channel name cannot leave the download folder. */
export function exportFileName(channelName: string | null): string {
  return `tomiza-sohbet-${(channelName || 'kayit').replace(/[/\\]/g, '_')}.txt`;
}

/** The user card of a row's sender; null for a message without a sender. */
export function senderCard(
  message: MessageRecord,
  own: boolean,
  ownAvatarUrl: string | null,
): { type: 'user-card'; userId: RecordId; username: string; displayName: string; avatarUrl: string | null } | null {
  if (!message.sender_id) return null;
  return {
    type: 'user-card',
    userId: message.sender_id,
    username: message.sender_username || 'oyuncu',
    displayName: senderName(message),
    avatarUrl: own ? ownAvatarUrl : (message.sender_avatar_url ?? null),
  };
}

/**
 * The most of one text a row lays out. The service caps a message at 4,000 characters; a longer
 * one (a service that does not keep its cap) shows this much and then an ellipsis, so one message
 * cannot hold the page for seconds. Copying still takes the whole text.
 */
export const SHOWN_TEXT_MAX = 10_000;
/** The most attachments one row shows, then "+N" for the rest. */
export const SHOWN_ATTACHMENTS_MAX = 10;
/** The most reaction chips one row shows, then "+N" for the rest. */
export const SHOWN_REACTIONS_MAX = 20;

/** The text up to the bound (a row's by default) and whether it was cut. */
export function boundedText(text: string, max = SHOWN_TEXT_MAX): { text: string; cut: boolean } {
  return boundedTextTo(text, max);
}

/** The first `max` items and how many are left out. */
export function boundedList<T>(items: readonly T[], max: number): { shown: readonly T[]; more: number } {
  return items.length <= max ? { shown: items, more: 0 } : { shown: items.slice(0, max), more: items.length - max };
}


/**
 * The messages from others that arrived at the end of a conversation's list between two of its
 * states. Only an append counts: the earlier list's last message is still there, the same record,
 * with the arrivals after it. A list loaded anew (opening, a catch-up) has new records throughout and
 * announces nothing, nor does a first load, an edit, a reaction, or the user's own message.
 */
export function arrivedFromOthers(previous: readonly MessageRecord[] | undefined, next: readonly MessageRecord[], ownId: RecordId | null): MessageRecord[] {
  if (!previous || previous.length === 0 || previous === next) return [];
  const last = next.lastIndexOf(previous[previous.length - 1]);
  if (last < 0) return [];
  return next.slice(last + 1).filter((m) => m.sender_id !== null && m.sender_id !== ownId);
}

/** What a screen reader says for an arriving message: the sender, then the text or what was sent. */
export function arrivalText(message: MessageRecord): string {
  const text = message.content.trim();
  const body = text ? boundedText(text, ANNOUNCED_TEXT_MAX).text : message.message_type === 'voice_note' ? 'Sesli mesaj gönderdi' : 'Dosya gönderdi';
  return `${senderName(message)}: ${body}`;
}

/** Beyond this many at once (a catch-up after a drop), the count and the newest are read, not each one. */
export const ANNOUNCED_AT_ONCE_MAX = 3;

/** What a screen reader says for the messages that arrived together. */
export function arrivalsText(arrived: readonly MessageRecord[]): string {
  if (arrived.length <= ANNOUNCED_AT_ONCE_MAX) return arrived.map(arrivalText).join('\n');
  return `${arrived.length} yeni mesaj. ${arrivalText(arrived[arrived.length - 1])}`;
}

/** The receipt of an own message in words, as a screen reader says what the ticks show. */
export const RECEIPT_WORDS: Record<ReceiptMark, string> = { sent: 'gönderildi', delivered: 'iletildi', read: 'okundu' };

/**
 * What a screen reader says for a row: the sender (the user's own name on an own bubble, which
 * shows none), a reply's cue, the text without its markup or what was sent, the translation shown
 * under it, the time, and then what the row shows as marks (edited, reactions, the receipt) in
 * words. Never the row's buttons.
 */
export function rowReading(
  message: MessageRecord,
  { ownName, repliedTo, translation }: { ownName: string | null; repliedTo: MessageRecord | undefined; translation?: string },
): string {
  const own = ownName !== null;
  const parts = [own && !message.sender_display_name && !message.sender_username ? ownName : senderName(message)];
  if (message.reply_to_message_id) parts.push(`yanıt: ${repliedTo ? senderName(repliedTo) : 'Yanıtlanan mesaj'}`);
  const text = boundedText(spokenText(message.content)).text;
  if (text) parts.push(text);
  const files = message.attachments.length;
  if (!text) parts.push(message.message_type === 'voice_note' ? 'Sesli mesaj' : files > 0 ? `${files} dosya` : 'Boş mesaj');
  else if (files > 0) parts.push(`${files} dosya`);
  if (translation) parts.push(boundedText(translation).text);
  const time = clockTime(message.created_at);
  if (time) parts.push(time);
  if (message.is_edited) parts.push('düzenlendi');
  if (message.reactions.length > 0) {
    const { shown, more } = boundedList(message.reactions, SHOWN_REACTIONS_MAX);
    const words = shown.map((r) => `${r.emoji_key} ${r.count} kişi${r.reacted_by_me ? ', siz de' : ''}`);
    parts.push(`tepkiler: ${words.join('; ')}${more > 0 ? `; ${more} tepki daha` : ''}`);
  }
  if (own) parts.push(RECEIPT_WORDS[receiptMark(message)]);
  return parts.join(', ');
}

/** The emoji the user's own reactions on a message hold. */
const ownReactions = (message: MessageRecord) => message.reactions.filter((r) => r.reacted_by_me).map((r) => r.emoji_key);

/**
 * What a screen reader says for a change the user made in the open conversation, read from two
 * states of its list: an own message appended ("Mesaj gönderildi"), one message gone with the rest
 * unchanged ("Mesaj silindi"), or the user's own reaction added or taken back on one message. A
 * list loaded anew (new records throughout) says nothing.
 */
export function ownChangeText(previous: readonly MessageRecord[] | undefined, next: readonly MessageRecord[], ownId: RecordId | null): string | null {
  if (!previous || previous.length === 0 || previous === next || ownId === null) return null;
  const last = next.lastIndexOf(previous[previous.length - 1]);
  if (last >= 0 && last < next.length - 1) {
    const sent = next.slice(last + 1).filter((m) => m.sender_id === ownId).length;
    if (sent === 0) return null;
    return sent === 1 ? 'Mesaj gönderildi' : `${sent} mesaj gönderildi`;
  }
  if (next.length === previous.length - 1) {
    const kept = new Set(previous);
    return next.every((m) => kept.has(m)) ? 'Mesaj silindi' : null;
  }
  if (next.length !== previous.length) return null;
  const changed = next.filter((m, i) => m !== previous[i]);
  if (changed.length !== 1) return null;
  const after = changed[0];
  const before = previous[next.indexOf(after)];
  if (before.id !== after.id) return null;
  const had = ownReactions(before);
  const has = ownReactions(after);
  const added = has.find((emoji) => !had.includes(emoji));
  if (added) return `Tepki eklendi: ${added}`;
  const removed = had.find((emoji) => !has.includes(emoji));
  return removed ? `Tepki kaldırıldı: ${removed}` : null;
}
