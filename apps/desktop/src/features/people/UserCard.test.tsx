import { describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../api/apiError';
import { deferred, fieldsWithoutName, settle } from '../../testing';
import { buttonByText } from '../../testing/dialogTestSupport';
import type { UserCardRecord } from './peopleRecords';
import { fakePeople } from '../../testing/testPeople';
import { UserCard, type UserCardProps } from './UserCard';

const record = (username: string, extra: Partial<UserCardRecord> = {}): UserCardRecord => ({
  username,
  display_name: username.toUpperCase(),
  avatar_url: null,
  banner_url: null,
  bio: '',
  presence: 'online',
  cosmetics: null,
  is_new_account: false,
  friendship_status: 'none',
  friendship_id: null,
  secret_note: null,
  linked_accounts: [],
  mutual_servers: [],
  ...extra,
});

const bannerStyle = (host: HTMLElement) => (host.querySelector('[data-part="banner"]') as HTMLElement).getAttribute('style') ?? '';
const noteField = (host: HTMLElement) => host.querySelector('input[placeholder^="Örn: Valorant"]') as HTMLInputElement;

describe('UserCard', () => {
  it('moving from A to B drops A’s late record and banner', async () => {
    const answers = { a: deferred<UserCardRecord>(), b: deferred<UserCardRecord>() };
    const { show, within } = fakePeople({ getUserCardDetails: (id: string) => answers[id as 'a' | 'b'].promise });
    const props = (userId: string): UserCardProps => ({ userId, username: userId, displayName: '' });
    const ui = show(<UserCard {...props('a')} />);
    ui.rerender(within(<UserCard {...props('b')} />));
    answers.b.resolve(record('b', { secret_note: 'B notu' }));
    await settle();
    answers.a.resolve(record('a', { banner_url: 'https://cdn.example/a.png', secret_note: 'A notu', bio: 'A bio' }));
    await settle();
    expect(ui.texts('h2')).toContain('B');
    expect(ui.host.textContent).not.toContain('A bio');
    expect(noteField(ui.host).value).toBe('B notu');
    expect(bannerStyle(ui.host)).toContain('linear-gradient');
  });

  it('while no user name is known, shows "oyuncu" but sends nothing and copies nothing in its name', async () => {
    const { api, show } = fakePeople({
      getUserCardDetails: () => Promise.reject(new ApiError(500, 'http_error', 'Sunucu hatası (500)')),
      sendFriendRequest: () => Promise.resolve({ status: 'pending' }),
    });
    const ui = show(<UserCard userId="u9" username="" displayName="" />);
    await settle();
    expect(ui.host.textContent).toContain('@oyuncu');
    for (const text of ['Arkadaş Ekle', 'Arkadaş Linki Kopyala', '@oyuncu', 'Kullanıcıyı Şikayet Et (Taciz / Zorbalık / İhlal)']) {
      expect(buttonByText(ui.host, text)?.disabled, text).toBe(true);
    }
    ui.click(buttonByText(ui.host, 'Arkadaş Ekle') as HTMLButtonElement);
    await settle();
    expect(api.sendFriendRequest).not.toHaveBeenCalled();
  });

  it.each([
    ['the service’s message', new ApiError(409, 'x', 'İstek zaten işlendi.'), 'İstek zaten işlendi.'],
    ['a fixed text when the network failed', new TypeError('Failed to fetch'), 'İstek kabul edilemedi.'],
  ])('a failed accept says so with %s and leaves the card as it was', async (_, error, text) => {
    const { show, toast } = fakePeople({
      getUserCardDetails: () => Promise.resolve(record('can', { friendship_status: 'pending_incoming', friendship_id: 'f1' })),
      acceptFriend: () => Promise.reject(error),
    });
    const refresh = vi.fn();
    const ui = show(<UserCard userId="can" username="can" displayName="Can" onRefreshFriends={refresh} />);
    await settle();
    ui.click(buttonByText(ui.host, 'İsteği Kabul Et') as HTMLButtonElement);
    await settle();
    expect(toast()).toEqual({ kind: 'error', text });
    expect(refresh).not.toHaveBeenCalled();
    expect(buttonByText(ui.host, 'İsteği Kabul Et')).toBeDefined();
  });

  it('a failed note save shows an error and keeps the typed note', async () => {
    const { show, toast } = fakePeople({
      getUserCardDetails: () => Promise.resolve(record('zey', { friendship_status: 'accepted', secret_note: 'eski' })),
      saveFriendNote: () => Promise.reject(new ApiError(500, 'http_error', 'Sunucu hatası (500)')),
    });
    const ui = show(<UserCard userId="zey" username="zey" displayName="Zey" />);
    await settle();
    ui.type(noteField(ui.host), 'yeni not');
    ui.click(buttonByText(ui.host, 'Kaydet') as HTMLButtonElement);
    await settle();
    expect(toast()).toEqual({ kind: 'error', text: 'Sunucu hatası (500)' });
    expect(noteField(ui.host).value).toBe('yeni not');
  });

  it.each([
    ['took the link', true, { kind: 'success', text: '@zey arkadaş ekleme linki kopyalandı!' }],
    ['refused it', false, { kind: 'error', text: expect.stringContaining('friend=zey') }],
  ])('copying the friend link reports success only when the clipboard %s', async (_, clipboardTakes, expected) => {
    const { show, toast } = fakePeople({ getUserCardDetails: () => Promise.resolve(record('zey')) }, { clipboardTakes });
    const ui = show(<UserCard userId="zey" username="zey" displayName="Zey" />);
    await settle();
    ui.click(buttonByText(ui.host, 'Arkadaş Linki Kopyala') as HTMLButtonElement);
    await settle();
    expect(toast()).toEqual(expected);
  });
});

describe('field names', () => {
  it('the note and the report form each have a name besides their placeholder', async () => {
    const { show } = fakePeople({ getUserCardDetails: () => Promise.resolve(record('mert', { friendship_status: 'accepted' })) });
    const ui = show(<UserCard userId="u2" username="mert" displayName="Mert" />);
    await settle();
    ui.click(buttonByText(ui.host, 'Kullanıcıyı Şikayet Et (Taciz / Zorbalık / İhlal)') as HTMLButtonElement);
    await settle();
    expect(ui.findAll('textarea').length).toBeGreaterThan(0);
    expect(fieldsWithoutName(document.body)).toEqual([]);
  });
});
