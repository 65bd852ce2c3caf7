import { describe, expect, it } from 'vitest';
import {
  conversationName,
  coarsePresenceLabel,
  directPeer,
  durationSeconds,
  formatFileSize,
  presenceDotClass,
  presenceLabel,
  roleColorHex,
  voiceParticipantLabel,
} from './display';
import type { ConversationMember, ConversationSummary } from '../api/records';

describe('presence', () => {
  it.each([
    ['online', 'Çevrimiçi', 'Çevrimiçi', 'bg-emerald-600'],
    ['in_game', 'Oyunda', 'Oyunda', 'bg-indigo-500'],
    ['idle', 'Boşta', 'Çevrimdışı', 'bg-amber-600'],
    ['dnd', 'Rahatsız Etmeyin', 'Çevrimdışı', 'bg-rose-500'],
    ['offline', 'Çevrimdışı', 'Çevrimdışı', null],
    ['away', 'Çevrimdışı', 'Çevrimdışı', null],
    ['toString', 'Çevrimdışı', 'Çevrimdışı', null],
    [undefined, 'Çevrimdışı', 'Çevrimdışı', null],
    [null, 'Çevrimdışı', 'Çevrimdışı', null],
  ])('%s reads "%s" (short "%s") with dot %s', (presence, label, coarse, dot) => {
    expect(presenceLabel(presence)).toBe(label);
    expect(coarsePresenceLabel(presence)).toBe(coarse);
    expect(presenceDotClass(presence)).toBe(dot);
  });
});

function member(user_id: string, display_name: string, username = ''): ConversationMember {
  return { user_id, display_name, username, avatar_url: null, presence: 'online' };
}

function conversation(kind: string, members: ConversationMember[], title: string | null = null) {
  return { id: 'c1', kind, title, members, unread_count: 0 } satisfies ConversationSummary;
}

const self = member('me', 'Ben', 'ben');

describe('conversation naming', () => {
  it.each([
    { name: 'a group by its title', conv: conversation('group_dm', [self], 'Akşam Ekibi'), expected: 'Akşam Ekibi' },
    { name: 'a group without a title', conv: conversation('group_dm', [self, member('u2', 'Ali')]), expected: 'Grup Sohbeti' },
    { name: 'a DM by the other member', conv: conversation('dm', [self, member('u2', 'Ali')]), expected: 'Ali' },
    { name: 'the first other member, wherever the user stands', conv: conversation('dm', [member('u2', 'Ali'), self, member('u3', 'Can')]), expected: 'Ali' },
    { name: 'the handle when the display name is empty', conv: conversation('dm', [self, member('u2', '', 'ali_k')]), expected: 'ali_k' },
    { name: 'an unknown kind like a DM', conv: conversation('channel', [self, member('u2', 'Ali')], 'ignored'), expected: 'Ali' },
    { name: 'a conversation with only the user', conv: conversation('dm', [self]), expected: 'Sohbet' },
  ])('names $name', ({ conv, expected }) => {
    expect(conversationName(conv, 'me')).toBe(expected);
  });

  it('uses the fallbacks a screen hands in', () => {
    const fallbacks = { untitledGroup: 'Grup', unnamedPeer: 'DM' };
    expect(conversationName(conversation('group_dm', [self]), 'me', fallbacks)).toBe('Grup');
    expect(conversationName(conversation('dm', [self]), 'me', fallbacks)).toBe('DM');
  });

  it.each([
    ['dm', 'u2'],
    ['group_dm', undefined],
    ['channel', undefined],
  ])('a %s conversation has the direct peer %s', (kind, peerId) => {
    expect(directPeer(conversation(kind, [self, member('u2', 'Ali')]), 'me')?.user_id).toBe(peerId);
  });
});

describe('sizes, durations and colours', () => {
  it.each([
    [0, '1 KB'],
    [1, '1 KB'],
    [1_535, '1 KB'],
    [1_536, '2 KB'],
    [1_048_575, '1024 KB'],
    [1_048_576, '1.00 MB'],
    [2_621_440, '2.50 MB'],
  ])('%i bytes show as %s', (bytes, text) => {
    expect(formatFileSize(bytes)).toBe(text);
  });

  it.each([
    [1, 1],
    [1_499, 1],
    [1_500, 2],
    [61_000, 61],
  ])('%i ms show as %i s', (ms, seconds) => {
    expect(durationSeconds(ms)).toBe(seconds);
  });

  it.each([
    [255, '#0000ff'],
    [0, '#000000'],
    [0x4f46e5, '#4f46e5'],
    [0xffffff, '#ffffff'],
  ])('role colour %i is %s', (rgb, hex) => {
    expect(roleColorHex(rgb)).toBe(hex);
  });

  it.each([
    ['u-123456789', [{ user_id: 'u-123456789', display_name: 'Ayşe' }], 'Ayşe'],
    ['u-123456789', [], 'u-1234'],
    ['u-123456789', [{ user_id: 'u-123456789', display_name: '' }], 'u-1234'],
  ])('voice participant %s among %j is labelled %s', (userId, members, label) => {
    expect(voiceParticipantLabel(userId, members)).toBe(label);
  });
});
