// Who the right panel lists and what it says about them.

import type { ConversationSummary, CosmeticsRecord, MessageRecord, RecordId, ServerDetail } from '../../api/records';
import { presenceLabel } from '../../lib/display';

export interface PanelMember {
  id: RecordId;
  username: string;
  displayName: string;
  avatarUrl: string | null;
  presence: string;
}

/** The signed-in user as this client knows them: here, so never offline, and in a game when one is set. */
export interface OwnPresence {
  id: RecordId;
  presence: string;
}

/**
 * The open server's members (nicknames first) when its detail is there, else the open conversation's.
 * The user's own row shows the presence this client knows, not the one in a list loaded earlier.
 */
export function panelMembers(
  serverDetail: ServerDetail | null,
  activeServerId: RecordId | null,
  activeConversationId: RecordId | null,
  conversations: readonly ConversationSummary[],
  own: OwnPresence | null = null,
): PanelMember[] {
  const withOwn = (members: PanelMember[]) => (own === null ? members : members.map((m) => (m.id === own.id ? { ...m, presence: own.presence } : m)));
  return withOwn(listedMembers(serverDetail, activeServerId, activeConversationId, conversations));
}

function listedMembers(
  serverDetail: ServerDetail | null,
  activeServerId: RecordId | null,
  activeConversationId: RecordId | null,
  conversations: readonly ConversationSummary[],
): PanelMember[] {
  if (activeServerId !== null && serverDetail) {
    return serverDetail.members.map((m) => ({
      id: m.user_id,
      username: m.username,
      displayName: m.nickname || m.display_name,
      avatarUrl: m.avatar_url,
      presence: m.presence,
    }));
  }
  const conversation = activeConversationId ? conversations.find((c) => c.id === activeConversationId) : undefined;
  return (conversation?.members ?? []).map((m) => ({
    id: m.user_id,
    username: m.username,
    displayName: m.display_name,
    avatarUrl: m.avatar_url,
    presence: m.presence,
  }));
}

/** The game, else the custom status, else the presence. */
export function memberStatusLine(presence: string, cosmetics: CosmeticsRecord | undefined): string {
  if (cosmetics?.game_activity) return `🎮 ${cosmetics.game_activity}`;
  if (cosmetics?.custom_status_text) return `${cosmetics.custom_status_emoji || '💬'} ${cosmetics.custom_status_text}`;
  return presenceLabel(presence);
}

const LINK = /https?:\/\/[^\s<>"']+/g;

/** Every link in the loaded messages, in message order. */
export function sharedLinks(messages: readonly MessageRecord[]): string[] {
  return messages.flatMap((m) => (m.content ?? '').match(LINK) ?? []);
}

export const SHOWN_MEDIA = 20;
