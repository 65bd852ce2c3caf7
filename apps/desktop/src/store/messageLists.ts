import type { MessageRecord, ReactionEntry, RecordId } from '../api/records';
import type { IncomingMessage } from './conversationsSlice';

/** Messages kept per conversation; older ones fall off the front. */
export const MESSAGE_CAP = 200;
/** The tighter cap while a game runs, so the game gets the memory back. */
export const GAME_MODE_MESSAGE_CAP = 30;

export function messageCap(gameMode: boolean): number {
  return gameMode ? GAME_MODE_MESSAGE_CAP : MESSAGE_CAP;
}

/** Every message enters the store through here, so screens can rely on the list fields. */
export function normalizeMessage(message: IncomingMessage): MessageRecord {
  // Copy, then set: an object literal that spreads and adds keys gets a fresh hidden class per
  // message once optimised, which makes every later scan of a 200-message list several times slower.
  const normalized = Object.assign({}, message) as MessageRecord;
  normalized.attachments = Array.isArray(message.attachments) ? message.attachments : [];
  normalized.reactions = Array.isArray(message.reactions) ? message.reactions : [];
  normalized.delivered_count = typeof message.delivered_count === 'number' ? message.delivered_count : 0;
  normalized.read_count = typeof message.read_count === 'number' ? message.read_count : 0;
  normalized.is_edited = Boolean(message.is_edited);
  return normalized;
}

export function keepLast<T>(list: T[], cap: number): T[] {
  return list.length > cap ? list.slice(list.length - cap) : list;
}

/** A message's time as the service gave it, in ms; NaN when it does not read as a time. */
const timeOf = (message: MessageRecord) => Date.parse(message.created_at);

/**
 * The list with the message added in the service's time order, or null when a message with its id
 * is already held. A late arrival (delayed on its way, or sent before a reconnection) goes before
 * the newer messages; equal or unreadable times keep the order of arrival.
 */
export function appendedList(list: MessageRecord[], message: MessageRecord, cap: number): MessageRecord[] | null {
  // Echoes of a just-sent message are the usual duplicate and sit at the end, so search backwards.
  for (let i = list.length - 1; i >= 0; i -= 1) {
    if (list[i].id === message.id) return null;
  }
  const at = timeOf(message);
  let place = list.length;
  while (place > 0 && at < timeOf(list[place - 1])) place -= 1;
  const next = list.slice();
  next.splice(place, 0, message);
  return keepLast(next, cap);
}

/**
 * The reactions after one reaction event, or null when nothing changes. The signed-in user's own
 * events are idempotent: the optimistic update and the gateway echo of the same click count once.
 */
export function reactedList(
  reactions: ReactionEntry[],
  emojiKey: string,
  action: string,
  mine: boolean,
): ReactionEntry[] | null {
  const index = reactions.findIndex((r) => r.emoji_key === emojiKey);
  const entry = index >= 0 ? reactions[index] : null;
  if (action === 'add') {
    if (!entry) return [...reactions, { emoji_key: emojiKey, count: 1, reacted_by_me: mine }];
    if (mine && entry.reacted_by_me) return null;
    const next = reactions.slice();
    next[index] = { ...entry, count: entry.count + 1, reacted_by_me: entry.reacted_by_me || mine };
    return next;
  }
  if (!entry) return null;
  if (mine && !entry.reacted_by_me) return null;
  const next = reactions.slice();
  next[index] = {
    ...entry,
    count: Math.max(0, entry.count - 1),
    reacted_by_me: mine ? false : entry.reacted_by_me,
  };
  return next.filter((r) => r.count !== 0);
}

/** The list with one message replaced, or null when the id is not held or nothing changes. */
export function withMessage(
  list: MessageRecord[],
  messageId: RecordId,
  change: (message: MessageRecord) => MessageRecord | null,
): MessageRecord[] | null {
  const index = list.findIndex((m) => m.id === messageId);
  if (index < 0) return null;
  const changed = change(list[index]);
  if (!changed) return null;
  const next = list.slice();
  next[index] = changed;
  return next;
}

export function atLeastDelivered(message: MessageRecord): MessageRecord {
  return message.delivered_count >= 1 ? message : { ...message, delivered_count: 1 };
}

export function atLeastRead(message: MessageRecord): MessageRecord {
  return message.delivered_count >= 1 && message.read_count >= 1
    ? message
    : { ...message, delivered_count: Math.max(1, message.delivered_count), read_count: Math.max(1, message.read_count) };
}
