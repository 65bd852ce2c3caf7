// Shapes of the service answers that only the people dialogs read. Keys stay snake_case as on the wire.

export type {
  DirectoryEntry,
  FriendshipStatus,
  InboxMention,
  InboxRecord,
  LinkedAccount,
  ReminderRecord,
  SupportTicketMessage,
  SupportTicketThread,
  UserCardRecord,
} from '../../api/endpoints';

