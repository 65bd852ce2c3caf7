// Which conversations the home sidebar lists, and under what names.

import type { ConversationSummary, RecordId } from '../api/records';
import { conversationName } from '../lib/display';
import type { SidebarFilter } from './shellStore';

const FILTERS: Record<SidebarFilter, (c: ConversationSummary) => boolean> = {
  all: () => true,
  unread: (c) => c.unread_count > 0,
  groups: (c) => c.kind === 'group_dm',
};

/** The filter button first, then the search: the trimmed, lower-cased text within the lower-cased name. */
export function visibleConversations(
  conversations: readonly ConversationSummary[],
  filter: SidebarFilter,
  search: string,
  selfUserId: RecordId | null,
): ConversationSummary[] {
  const query = search.trim().toLowerCase();
  return conversations.filter(
    (c) => FILTERS[filter](c) && (query === '' || conversationName(c, selfUserId, { untitledGroup: '', unnamedPeer: '' }).toLowerCase().includes(query)),
  );
}
