import { describe, expect, it } from 'vitest';
import type { ConversationSummary } from '../api/records';
import { chestMinutesLeft, chestReady, chestTitle, nextChestProgress } from './activityChest';
import { visibleConversations } from './conversationList';
import type { SidebarFilter } from './shellStore';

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
  ] as [SidebarFilter, string, string[]][])('filter %s, search %j', (filter, search, ids) => {
    expect(visibleConversations(list, filter, search, 'me').map((c) => c.id)).toEqual(ids);
  });
});

describe('activity chest', () => {
  it.each([
    [0, 'Aktiflik Sandığı (%0)', 15, false],
    [450, 'Aktiflik Sandığı (%50)', 8, false],
    [835, 'Aktiflik Sandığı (%93)', 2, false],
    [840, '🎁 Sadakat Sandığı Hazır! Tıkla ve +25 💎 T-Kristal Topla!', 1, true],
    [900, '🎁 Sadakat Sandığı Hazır! Tıkla ve +25 💎 T-Kristal Topla!', 1, true],
  ])('at %i: %s, %i min left, claimable %s', (progress, title, minutes, ready) => {
    expect([chestTitle(progress), chestMinutesLeft(progress), chestReady(progress)]).toEqual([title, minutes, ready]);
  });

  it('grows by 5 up to 900', () => {
    expect([nextChestProgress(0), nextChestProgress(897), nextChestProgress(900)]).toEqual([5, 900, 900]);
  });
});
