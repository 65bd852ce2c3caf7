import { describe, expect, it } from 'vitest';
import type { ConversationSummary, ServerDetail } from '../../api/records';
import { filterEntries, paletteEntries, type PaletteSource } from './paletteEntries';

const member = (user_id: string, display_name = '', username = '') => ({ user_id, display_name, username, avatar_url: null, presence: 'online' as const });
const conversations: ConversationSummary[] = [
  { id: 'c1', kind: 'dm', title: null, members: [member('me', 'Ben'), member('u2', 'Zeynep Arslan', 'zeynep')], unread_count: 0 },
  { id: 'c2', kind: 'group_dm', title: null, members: [member('me')], unread_count: 0 },
  { id: 'c3', kind: 'dm', title: null, members: [member('me'), member('u3')], unread_count: 0 },
];
const detail: ServerDetail = {
  id: 's1',
  name: 'Valorant TR',
  channels: [
    { id: 't1', name: 'genel', kind: 'text', conversation_id: 'cg' },
    { id: 't2', name: 'arşiv', kind: 'text', conversation_id: null },
    { id: 'v1', name: 'Maç Odası', kind: 'voice' },
  ],
  members: [],
  roles: [],
};
const source = (extra: Partial<PaletteSource> = {}): PaletteSource => ({
  selfId: 'me',
  gameMode: false,
  conversations,
  servers: [{ id: 's1', name: 'Valorant TR', member_count: 4 }],
  serverDetail: null,
  ...extra,
});

describe('palette entries', () => {
  it('quick actions, conversations, servers; channels only while a server is open', () => {
    const closed = paletteEntries(source());
    expect(closed.map((e) => [e.id, e.label, e.hint])).toEqual([
      ['cmd-game-mode', 'Oyun Modunu Aç', 'Performans'],
      ['cmd-settings', 'Profil, Tema ve Tüm Ayarlar', 'Ayarlar'],
      ['cmd-friends', 'Arkadaş Ekle / Yönet', 'Sosyal'],
      ['conv-c1', 'Zeynep Arslan', 'Mesaj'],
      ['conv-c2', 'Grup Sohbeti', 'Grup'],
      ['conv-c3', 'DM', 'Mesaj'],
      ['srv-s1', 'Valorant TR', '4 üye'],
    ]);
    const open = paletteEntries(source({ serverDetail: detail, gameMode: true }));
    expect(open[0].label).toBe('Oyun Modunu Kapat');
    expect(open.slice(-2).map((e) => [e.id, e.group, e.label, e.hint])).toEqual([
      ['tc-t1', 'Valorant TR', '#genel', 'Metin Kanalı'],
      ['vc-v1', 'Valorant TR', 'Maç Odası', 'Ses Kanalı'],
    ]);
  });

  it.each([
    ['', 7],
    ['  ZEYNEP ', 1],
    // The group is searched too: every conversation stays for "sohbet".
    ['sohbet', 3],
    ['yok-böyle-bir-şey', 0],
    // Typed Turkish capitals and a dotless i find the name as written.
    ['PROFİL', 1],
    ['grup sohbetı', 1],
  ])('query %j keeps %i entries', (query, count) => {
    expect(filterEntries(paletteEntries(source()), query)).toHaveLength(count);
  });
});
