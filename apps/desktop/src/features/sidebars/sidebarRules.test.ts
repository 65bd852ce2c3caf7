import { describe, expect, it } from 'vitest';
import type { ConversationSummary } from '../../api/records';
import { visibleConversations } from './conversationList';
import type { SidebarFilter } from './sidebarView';

const member = (user_id: string, display_name: string, username = user_id) => ({ user_id, username, display_name, avatar_url: null, presence: 'online' as const });
const list: ConversationSummary[] = [
  { id: 'dm', kind: 'dm', title: null, members: [member('me', 'Ben'), member('u2', 'Zeynep Arslan')], unread_count: 1 },
  { id: 'group', kind: 'group_dm', title: 'Gece Ekibi', members: [member('me', 'Ben')], unread_count: 0 },
  { id: 'nameless', kind: 'dm', title: null, members: [member('me', 'Ben'), member('u3', '', 'kaan')], unread_count: 0 },
];

describe('conversation list', () => {
  it.each([
    ['all', '', ['dm', 'group', 'nameless']],
    ['unread', '', ['dm']],
    ['groups', '', ['group']],
    ['all', '  ZEYNEP ', ['dm']],
    ['all', 'kaan', ['nameless']],
    ['unread', 'gece', []],
    ['all', 'EKİBİ', ['group']],
    ['all', 'ARSLAN', ['dm']],
  ] as [SidebarFilter, string, string[]][])('filter %s, search %j', (filter, search, ids) => {
    expect(visibleConversations(list, filter, search, 'me').map((c) => c.id)).toEqual(ids);
  });
});
