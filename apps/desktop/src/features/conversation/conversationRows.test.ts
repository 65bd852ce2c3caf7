import { describe, expect, it } from 'vitest';
import { message } from '../../testing';
import {
  boundedList,
  boundedText,
  exportConversationText,
  exportFileName,
  groupContinuations,
  peerStatusLine,
  receiptMark,
  searchMessages,
  senderCard,
  typingLine,
  wallpaperCycle,
} from './conversationRows';

const at = (ms: number) => new Date(Date.UTC(2026, 0, 1, 10) + ms).toISOString();

describe('groupContinuations', () => {
  it.each([
    ['same sender 299,999 ms later', { created_at: at(299_999) }, true],
    ['same sender 300,000 ms later', { created_at: at(300_000) }, false],
    ['another sender', { created_at: at(1), sender_id: 'u3' }, false],
    ['a reply', { created_at: at(1), reply_to_message_id: 'm1' }, false],
  ])('%s', (_name, extra, continues) => {
    expect(groupContinuations([message('m1', { created_at: at(0) }), message('m2', extra)])).toEqual([false, continues]);
  });

  it('groups over the search result, not the loaded list', () => {
    const list = [
      message('a', { created_at: at(0), content: 'gg one' }),
      message('b', { created_at: at(1000), sender_id: 'u9', content: 'other' }),
      message('c', { created_at: at(2000), content: 'gg two' }),
    ];
    const shown = searchMessages(list, '  GG ');
    expect(shown.map((m) => m.id)).toEqual(['a', 'c']);
    expect(groupContinuations(shown)).toEqual([false, true]);
  });
});

describe('searchMessages', () => {
  it.each([
    ['scrim', ['lower', 'upper', 'dotless']],
    ['SCRİM', ['lower', 'upper', 'dotless']],
    ['scrım', ['lower', 'upper', 'dotless']],
    ['IŞIK', ['light']],
  ])('%j finds the Turkish i-letters alike on both sides', (query, ids) => {
    const list = [
      message('lower', { content: 'bu akşam scrim' }),
      message('upper', { content: 'SCRİM 21:00' }),
      message('dotless', { content: 'scrım kimde?' }),
      message('light', { content: 'ışık açık' }),
    ];
    expect(searchMessages(list, query).map((m) => m.id)).toEqual(ids);
  });

  it('matches the sender name too and shows everything for a blank query', () => {
    const list = [message('a', { content: 'x', sender_display_name: 'Zeynep' }), message('b', { content: 'y' })];
    expect(searchMessages(list, 'zEy').map((m) => m.id)).toEqual(['a']);
    expect(searchMessages(list, '   ')).toBe(list);
  });
});

describe('texts', () => {
  it.each([
    [{ read_count: 1, delivered_count: 0 }, 'read'],
    [{ read_count: 0, delivered_count: 2 }, 'delivered'],
    [{ read_count: 0, delivered_count: 0 }, 'sent'],
  ] as const)('receipt %j', (counts, mark) => {
    expect(receiptMark(counts)).toBe(mark);
  });

  it.each([
    [0, null],
    [1, 'Yazıyor...'],
    [3, '3 kişi yazıyor...'],
  ])('typing line for %i', (count, text) => {
    expect(typingLine(count)).toBe(text);
  });

  const cosmetics = { game_activity: '', custom_status_emoji: '', custom_status_text: '' };
  it.each([
    [true, { ...cosmetics, game_activity: 'CS2' }, 'online', 'Yazıyor...'],
    [false, { ...cosmetics, game_activity: 'CS2' }, 'online', '🎮 CS2'],
    [false, { ...cosmetics, custom_status_text: 'afk' }, 'online', '💬 afk'],
    [false, { ...cosmetics, custom_status_emoji: '😴', custom_status_text: 'afk' }, 'online', '😴 afk'],
    [false, undefined, 'in_game', 'Oyunda'],
    [false, undefined, 'idle', 'Çevrimdışı'],
    [false, undefined, 'dnd', 'Çevrimdışı'],
  ])('peer status %#', (typing, record, presence, text) => {
    expect(peerStatusLine(typing, record, presence)).toBe(text);
  });

  it('cycles the wallpaper through three looks and back', () => {
    const seen = [null];
    for (let i = 0; i < 4; i += 1) seen.push(wallpaperCycle(seen[seen.length - 1] as never) as never);
    expect(seen).toEqual([null, 't-wp-aurora', 't-wp-cybergrid', 't-wp-sunset', null]);
  });
});

describe('export', () => {
  it('writes one line per message with fallbacks and no final line feed', () => {
    const local = new Date(2026, 0, 5, 7, 8, 9).toISOString();
    const text = exportConversationText([
      message('a', { created_at: local, sender_display_name: 'Ayşe', content: 'selam' }),
      message('b', { created_at: local, sender_display_name: undefined, content: '' }),
    ]);
    expect(text).toBe('[05.01.2026 07:08:09] Ayşe: selam\n[05.01.2026 07:08:09] Kullanıcı: [Medya/Dosya]');
  });

  it.each([
    [null, 'tomiza-sohbet-kayit.txt'],
    ['genel', 'tomiza-sohbet-genel.txt'],
    ['../a\\b/c', 'tomiza-sohbet-.._a_b_c.txt'],
  ])('file name for %j', (name, file) => {
    expect(exportFileName(name)).toBe(file);
  });
});

describe('senderCard', () => {
  it('falls back on names and uses the own avatar for own rows', () => {
    const m = message('a', { sender_id: 'u1', sender_username: undefined, sender_display_name: undefined, sender_avatar_url: '/x' });
    expect(senderCard(m, true, '/mine')).toEqual({
      type: 'user-card',
      userId: 'u1',
      username: 'oyuncu',
      displayName: 'Kullanıcı',
      avatarUrl: '/mine',
    });
    expect(senderCard({ ...m, sender_id: null }, false, null)).toBeNull();
  });
});

describe('bounds on what one row lays out', () => {
  it.each([
    ['a text within the bound', 'abc', 3, { text: 'abc', cut: false }],
    ['a text past the bound', 'abcdef', 4, { text: 'abcd', cut: true }],
    ['a character outside the basic plane on the bound', 'ab😀cd', 3, { text: 'ab', cut: true }],
  ])('%s', (_case, text, max, expected) => {
    expect(boundedText(text, max)).toEqual(expected);
  });

  it.each([
    [[1, 2, 3], 3, { shown: [1, 2, 3], more: 0 }],
    [[1, 2, 3, 4, 5], 2, { shown: [1, 2], more: 3 }],
  ])('keeps %j to %i', (items, max, expected) => {
    expect(boundedList(items, max)).toEqual(expected);
  });
});
