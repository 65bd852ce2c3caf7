import { describe, expect, it } from 'vitest';
import type { MessageRecord } from '../../api/records';
import type { ClientState } from '../../store';
import { makeStore, message, reaction } from '../../testing';
import {
  arrivalText,
  arrivalsText,
  arrivedFromOthers,
  boundedList,
  boundedText,
  exportConversationText,
  exportFileName,
  ownChangeText,
  rowReading,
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

describe('arrivedFromOthers', () => {
  const held = [message('m1'), message('m2', { sender_id: 'me' })];
  type Step = (state: ClientState) => void;
  it.each<[string, Step, string[]]>([
    ['a message from someone else', (s) => s.appendMessage('c1', message('m3')), ['m3']],
    ['the user’s own message', (s) => s.appendMessage('c1', message('m3', { sender_id: 'me' })), []],
    ['an echo of a message held', (s) => s.appendMessage('c1', message('m1')), []],
    ['the list loaded anew with a newer message', (s) => s.setMessages('c1', [message('m1'), message('m2', { sender_id: 'me' }), message('m3')]), []],
    ['an edit of the last message', (s) => s.updateMessageContent('c1', 'm2', 'yeni'), []],
    ['a reaction', (s) => s.applyReactionEvent('c1', 'm1', 'u3', '🔥', 'add'), []],
    ['another conversation’s message', (s) => s.appendMessage('c2', message('x1', { conversation_id: 'c2' })), []],
  ])('%s', (_name, step, expected) => {
    const { store } = makeStore();
    store.getState().setMessages('c1', held);
    const before = store.getState().messagesByConv.c1;
    step(store.getState());
    const after = store.getState().messagesByConv.c1 ?? [];
    expect(arrivedFromOthers(before, after, 'me').map((m) => m.id)).toEqual(expected);
  });

  it('announces nothing for a first load, and the arrivals after a list cut at its front', () => {
    const [a, b, c, d] = ['a', 'b', 'c', 'd'].map((id) => message(id));
    expect(arrivedFromOthers([], [a, b], 'me')).toEqual([]);
    expect(arrivedFromOthers(undefined, [a, b], 'me')).toEqual([]);
    expect(arrivedFromOthers([a, b, c], [b, c, d], 'me')).toEqual([d]);
  });

  it.each<[string, Partial<MessageRecord>, string]>([
    ['a text', { sender_display_name: 'Mert Demir', content: ' gg ' }, 'Mert Demir: gg'],
    ['a voice note', { sender_display_name: 'Mert Demir', content: '', message_type: 'voice_note' }, 'Mert Demir: Sesli mesaj gönderdi'],
    ['a file', { sender_display_name: '', sender_username: 'mert', content: '', message_type: 'media' }, 'mert: Dosya gönderdi'],
    ['an overlong text', { sender_display_name: 'Mert', content: 'a'.repeat(5_000) }, `Mert: ${'a'.repeat(300)}`],
  ])('reads out %s', (_name, fields, expected) => {
    expect(arrivalText(message('m1', fields))).toBe(expected);
  });

  it.each<[string, number, string]>([
    ['one message', 1, 'Mert: m1'],
    ['three at once, each', 3, 'Mert: m1\nMert: m2\nMert: m3'],
    ['a catch-up of sixty, the count and the newest', 60, '60 yeni mesaj. Mert: m60'],
  ])('reads out %s', (_name, count, expected) => {
    const arrived = Array.from({ length: count }, (_, i) => message(`m${i + 1}`, { sender_display_name: 'Mert', content: `m${i + 1}` }));
    expect(arrivalsText(arrived)).toBe(expected);
  });
});

describe('rowReading', () => {
  const quoted = message('q', { sender_display_name: 'Elif' });
  it.each([
    ['a text with markup and a spoiler', message('a', { sender_display_name: 'Ayşe Kaya', content: '**Ben** varım ||sır||', created_at: '2026-01-01T17:00:00' }), null, undefined, 'Ayşe Kaya, Ben varım gizli metin, 17:00'],
    [
      'edited, with reactions',
      message('b', { sender_display_name: 'Ayşe', content: 'gg', is_edited: true, created_at: '2026-01-01T09:05:00', reactions: [reaction('👍', 2, true), reaction('🔥', 1, false)] }),
      null,
      undefined,
      'Ayşe, gg, 09:05, düzenlendi, tepkiler: 👍 2 kişi, siz de; 🔥 1 kişi',
    ],
    ['an own bubble without a sender name, read', message('c', { sender_id: 'me', content: 'tamam', created_at: '2026-01-01T10:00:00', read_count: 1 }), 'Ada', undefined, 'Ada, tamam, 10:00, okundu'],
    ['an own message only sent', message('d', { sender_display_name: 'Ada', content: 'x', created_at: '2026-01-01T10:00:00' }), 'Ada', undefined, 'Ada, x, 10:00, gönderildi'],
    ['a reply to a loaded message', message('e', { sender_display_name: 'Can', content: 'evet', reply_to_message_id: 'q', created_at: '2026-01-01T10:00:00' }), null, quoted, 'Can, yanıt: Elif, evet, 10:00'],
    ['a reply to one not loaded', message('f', { sender_display_name: 'Can', content: 'evet', reply_to_message_id: 'x', created_at: '2026-01-01T10:00:00' }), null, undefined, 'Can, yanıt: Yanıtlanan mesaj, evet, 10:00'],
    ['a voice note', message('g', { sender_display_name: 'Can', content: '', message_type: 'voice_note', created_at: '2026-01-01T10:00:00' }), null, undefined, 'Can, Sesli mesaj, 10:00'],
  ])('reads %s', (_case, row, ownName, repliedTo, expected) => {
    expect(rowReading(row, { ownName, repliedTo })).toBe(expected);
  });

  it('reads the translation shown under the text after it, before the time', () => {
    const row = message('t', { sender_display_name: 'Can', content: 'gg thanks', created_at: '2026-01-01T10:00:00' });
    expect(rowReading(row, { ownName: null, repliedTo: undefined, translation: '[Çeviri TR]: iyi oyundu teşekkürler' })).toBe(
      'Can, gg thanks, [Çeviri TR]: iyi oyundu teşekkürler, 10:00',
    );
  });

  it('never reads the row as its delivery ticks', () => {
    const read = rowReading(message('h', { content: 'x', delivered_count: 1 }), { ownName: 'Ada', repliedTo: undefined });
    expect(read).toContain('iletildi');
    expect(read).not.toContain('✓');
  });
});

describe('ownChangeText', () => {
  const a = message('a', { sender_id: 'u2' });
  const b = message('b', { sender_id: 'me' });
  const mine = message('c', { sender_id: 'me' });
  const reacted = { ...a, reactions: [reaction('👍', 1, true)] };
  it.each([
    ['an own message appended', [a, b], [a, b, mine], 'Mesaj gönderildi'],
    ['two own messages appended', [a], [a, b, mine], '2 mesaj gönderildi'],
    ['another user’s message appended', [b], [b, a], null],
    ['one message gone, the rest unchanged', [a, b, mine], [a, mine], 'Mesaj silindi'],
    ['the own reaction added', [a, b], [reacted, b], 'Tepki eklendi: 👍'],
    ['the own reaction taken back', [reacted, b], [a, b], 'Tepki kaldırıldı: 👍'],
    ['another user’s reaction', [a, b], [{ ...a, reactions: [reaction('👍', 1, false)] }, b], null],
    ['the list loaded anew', [a, b], [{ ...a }, { ...b }, { ...mine }], null],
    ['a first load', [], [a, b], null],
  ])('%s', (_case, previous, next, said) => {
    expect(ownChangeText(previous, next, 'me')).toBe(said);
  });
});
