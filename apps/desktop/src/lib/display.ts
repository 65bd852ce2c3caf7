// Display helpers shared by every screen, so one record reads the same wherever it shows.

import type {
  ConversationMember,
  ConversationSummary,
  PresenceStatus,
  RecordId,
  ServerMember,
} from '../api/records';

const PRESENCE_LABELS: Record<PresenceStatus, string> = {
  online: 'Çevrimiçi',
  in_game: 'Oyunda',
  idle: 'Boşta',
  dnd: 'Rahatsız Etmeyin',
  offline: 'Çevrimdışı',
};

const OFFLINE_LABEL = PRESENCE_LABELS.offline;

function isKnownPresence(presence: unknown): presence is PresenceStatus {
  return typeof presence === 'string' && Object.hasOwn(PRESENCE_LABELS, presence);
}

/** The full presence label; an unknown or missing value reads as offline. */
export function presenceLabel(presence: string | null | undefined): string {
  return isKnownPresence(presence) ? PRESENCE_LABELS[presence] : OFFLINE_LABEL;
}

/**
 * The two-state word of the friends list and the conversation header: only "online" and
 * "in_game" are told apart, everything else (idle and dnd included) reads as offline.
 */
export function coarsePresenceLabel(presence: string | null | undefined): string {
  return presence === 'online' || presence === 'in_game' ? PRESENCE_LABELS[presence] : OFFLINE_LABEL;
}

const PRESENCE_DOT_CLASSES: Partial<Record<PresenceStatus, string>> = {
  online: 'bg-emerald-600',
  in_game: 'bg-indigo-500',
  idle: 'bg-amber-600',
  dnd: 'bg-rose-500',
};

/** Colour class of an avatar's presence dot, or null when no dot is shown. */
export function presenceDotClass(presence: string | null | undefined): string | null {
  return isKnownPresence(presence) ? (PRESENCE_DOT_CLASSES[presence] ?? null) : null;
}

/** The first member who is not the signed-in user: the one a non-group conversation is named after. */
export function otherMember(
  conversation: Pick<ConversationSummary, 'members'>,
  selfUserId: RecordId | null | undefined,
): ConversationMember | undefined {
  return conversation.members.find((member) => member.user_id !== selfUserId);
}

/** The call and profile peer of a conversation; only a "dm" has one. */
export function directPeer(
  conversation: Pick<ConversationSummary, 'kind' | 'members'>,
  selfUserId: RecordId | null | undefined,
): ConversationMember | undefined {
  return conversation.kind === 'dm' ? otherMember(conversation, selfUserId) : undefined;
}

export interface ConversationNameFallbacks {
  /** Shown for a group without a title. */
  untitledGroup: string;
  /** Shown for a conversation whose other member has no name at all. */
  unnamedPeer: string;
}

/** The conversation list's fallbacks; the palette and the forward panel pass their own. */
export const CONVERSATION_LIST_FALLBACKS: ConversationNameFallbacks = {
  untitledGroup: 'Grup Sohbeti',
  unnamedPeer: 'Sohbet',
};

/**
 * A group is named by its title; every other kind by the other member's display name, else
 * their handle.
 */
export function conversationName(
  conversation: Pick<ConversationSummary, 'kind' | 'title' | 'members'>,
  selfUserId: RecordId | null | undefined,
  fallbacks: ConversationNameFallbacks = CONVERSATION_LIST_FALLBACKS,
): string {
  if (conversation.kind === 'group_dm') return conversation.title || fallbacks.untitledGroup;
  const peer = otherMember(conversation, selfUserId);
  return peer?.display_name || peer?.username || fallbacks.unnamedPeer;
}

const MEBIBYTE = 1_048_576;
const KIBIBYTE = 1_024;

/** "2.50 MB" from one mebibyte up, else whole kilobytes, never below "1 KB". */
export function formatFileSize(sizeBytes: number): string {
  if (sizeBytes >= MEBIBYTE) return `${(sizeBytes / MEBIBYTE).toFixed(2)} MB`;
  return `${Math.max(1, Math.round(sizeBytes / KIBIBYTE))} KB`;
}

/** A recording's length in whole seconds, never below 1. */
export function durationSeconds(durationMs: number): number {
  return Math.max(1, Math.round(durationMs / 1_000));
}

/** A role colour 0xRRGGBB as "#rrggbb". */
export function roleColorHex(colorRgb: number): string {
  return `#${(Math.trunc(colorRgb) & 0xffffff).toString(16).padStart(6, '0')}`;
}

/** The last-resort label of a user: the first six characters of the id. */
export function shortUserId(userId: RecordId): string {
  return userId.slice(0, 6);
}

/** A voice participant's label: the member's display name, else the short id. */
export function voiceParticipantLabel(
  userId: RecordId,
  members: ReadonlyArray<Pick<ServerMember, 'user_id' | 'display_name'>>,
): string {
  return members.find((member) => member.user_id === userId)?.display_name || shortUserId(userId);
}
