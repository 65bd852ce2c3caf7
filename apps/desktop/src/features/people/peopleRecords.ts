// Shapes of the service answers that only the people dialogs read. Keys stay snake_case as on the wire.

import type { CosmeticsRecord, MediaAddress, PresenceStatus, RecordId } from '../../api/records';

export type FriendshipStatus = 'none' | 'pending_incoming' | 'pending_outgoing' | 'accepted';

export interface LinkedAccount {
  provider: string;
  handle: string;
  rank_label: string;
}

/** Answer of `getUserCardDetails`. */
export interface UserCardRecord {
  username: string;
  display_name: string;
  avatar_url: MediaAddress | null;
  banner_url: MediaAddress | null;
  bio: string;
  presence?: PresenceStatus | null;
  cosmetics: CosmeticsRecord | null;
  is_new_account: boolean;
  friendship_status?: FriendshipStatus | null;
  friendship_id: RecordId | null;
  secret_note: string | null;
  linked_accounts: LinkedAccount[];
  mutual_servers: string[];
  mutual_groups?: string[];
  mutual_friends?: string[];
}

/** One person of the directory (`searchUsers`). */
export interface DirectoryEntry {
  id: RecordId;
  username: string;
  display_name: string;
  avatar_url: MediaAddress | null;
  presence: PresenceStatus;
}

export interface InboxMention {
  message_id: RecordId;
  conversation_id: RecordId;
  /** "mention"; any other value is a reply. */
  kind: string;
  sender_display_name: string;
  content: string;
}

export interface ReminderRecord {
  id: RecordId;
  note: string;
  remind_at: string;
}

/** Answer of `getUnifiedInbox`. */
export interface InboxRecord {
  mentions: InboxMention[];
  reminders: ReminderRecord[];
}

export interface SupportTicketMessage {
  id: RecordId;
  /** 1 for the support team, else 0. */
  is_staff: number;
  body: string;
}

/** One entry of `listMyTickets`. */
export interface SupportTicketThread {
  ticket: { id: RecordId; subject: string; status: string };
  messages: SupportTicketMessage[];
}
