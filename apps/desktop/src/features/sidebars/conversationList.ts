// Which conversations the home sidebar lists, and under what names.

import type { ConversationSummary, RecordId } from '../../api/records';
import { conversationName } from '../../lib/display';
import { foldedMatcher } from '../../lib/foldText';
import type { SidebarFilter } from './sidebarView';

const FILTERS: Record<SidebarFilter, (c: ConversationSummary) => boolean> = {
  all: () => true,
  unread: (c) => c.unread_count > 0,
  groups: (c) => c.kind === 'group_dm',
};

/** The filter button first, then the search: the trimmed text within the name, both folded the Turkish way. */
export function visibleConversations(
  conversations: readonly ConversationSummary[],
  filter: SidebarFilter,
  search: string,
  selfUserId: RecordId | null,
): ConversationSummary[] {
  const matches = foldedMatcher(search);
  return conversations.filter(
    (c) => FILTERS[filter](c) && matches(conversationName(c, selfUserId, { untitledGroup: '', unnamedPeer: '' })),
  );
}
