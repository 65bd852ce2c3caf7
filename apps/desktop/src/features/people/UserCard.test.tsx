import '../../testing/dialogTestSupport';
import { describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../api/apiError';
import { renderUi, settle } from '../../testing';
import { buttonByText, deferred, stub, toast } from '../../testing/dialogTestSupport';
import type { UserCardRecord } from './peopleRecords';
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
    stub('getUserCardDetails', (id: string) => answers[id as 'a' | 'b'].promise);
    const props = (userId: string): UserCardProps => ({ userId, username: userId, displayName: '' });
    const ui = renderUi(<UserCard {...props('a')} />);
    ui.rerender(<UserCard {...props('b')} />);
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
    stub('getUserCardDetails', () => Promise.reject(new ApiError(500, 'http_error', 'Sunucu hatası (500)')));
    const request = stub('sendFriendRequest', () => Promise.resolve({ status: 'pending' }));
    const ui = renderUi(<UserCard userId="u9" username="" displayName="" />);
    await settle();
    expect(ui.host.textContent).toContain('@oyuncu');
    for (const text of ['Arkadaş Ekle', 'Arkadaş Linki Kopyala', '@oyuncu', 'Kullanıcıyı Şikayet Et (Taciz / Zorbalık / İhlal)']) {
      expect(buttonByText(ui.host, text)?.disabled, text).toBe(true);
    }
    ui.click(buttonByText(ui.host, 'Arkadaş Ekle') as HTMLButtonElement);
    await settle();
    expect(request).not.toHaveBeenCalled();
  });

  it.each([
    ['the service’s message', new ApiError(409, 'x', 'İstek zaten işlendi.'), 'İstek zaten işlendi.'],
    ['a fixed text when the network failed', new TypeError('Failed to fetch'), 'İstek kabul edilemedi.'],
  ])('a failed accept says so with %s and leaves the card as it was', async (_, error, text) => {
    stub('getUserCardDetails', () => Promise.resolve(record('can', { friendship_status: 'pending_incoming', friendship_id: 'f1' })));
    stub('acceptFriend', () => Promise.reject(error));
    const refresh = vi.fn();
    const ui = renderUi(<UserCard userId="can" username="can" displayName="Can" onRefreshFriends={refresh} />);
    await settle();
    ui.click(buttonByText(ui.host, 'İsteği Kabul Et') as HTMLButtonElement);
    await settle();
    expect(toast()).toEqual({ kind: 'error', text });
    expect(refresh).not.toHaveBeenCalled();
    expect(buttonByText(ui.host, 'İsteği Kabul Et')).toBeDefined();
  });

  it('a failed note save shows an error and keeps the typed note', async () => {
    stub('getUserCardDetails', () => Promise.resolve(record('zey', { friendship_status: 'accepted', secret_note: 'eski' })));
    stub('saveFriendNote', () => Promise.reject(new ApiError(500, 'http_error', 'Sunucu hatası (500)')));
    const ui = renderUi(<UserCard userId="zey" username="zey" displayName="Zey" />);
    await settle();
    ui.type(noteField(ui.host), 'yeni not');
    ui.click(buttonByText(ui.host, 'Kaydet') as HTMLButtonElement);
    await settle();
    expect(toast()).toEqual({ kind: 'error', text: 'Sunucu hatası (500)' });
    expect(noteField(ui.host).value).toBe('yeni not');
  });

  it.each([
    ['took the link', () => Promise.resolve(), { kind: 'success', text: '@zey arkadaş ekleme linki kopyalandı!' }],
    ['refused it', () => Promise.reject(new Error('denied')), { kind: 'error', text: expect.stringContaining('friend=zey') }],
  ])('copying the friend link reports success only when the clipboard %s', async (_, writeText, expected) => {
    vi.spyOn(navigator.clipboard, 'writeText').mockImplementation(writeText);
    stub('getUserCardDetails', () => Promise.resolve(record('zey')));
    const ui = renderUi(<UserCard userId="zey" username="zey" displayName="Zey" />);
    await settle();
    ui.click(buttonByText(ui.host, 'Arkadaş Linki Kopyala') as HTMLButtonElement);
    await settle();
    expect(toast()).toEqual(expected);
  });
});
