import { afterEach, describe, expect, it, vi } from 'vitest';
import { act } from 'preact/test-utils';
import { ApiError } from '../../api/apiError';
import { deferred, ManualObserver, namesHidingText, repeatedButtonNames, settle } from '../../testing';
import { buttonByText, friendEntry } from '../../testing/dialogTestSupport';
import { FriendsDialog } from './FriendsDialog';
import { FIRST_FRIEND_ROWS, LATER_FRIEND_ROWS } from './FriendSections';
import type { DirectoryEntry } from './peopleRecords';
import { fakePeople } from '../../testing/testPeople';
import { DIRECTORY_SEARCH_DELAY_MS } from './useDirectorySearch';

const person = (username: string): DirectoryEntry => ({ id: username, username, display_name: username.toUpperCase(), avatar_url: null, presence: 'online' });
const advance = (ms: number) => act(async () => void (await vi.advanceTimersByTimeAsync(ms)));
const searchField = (host: HTMLElement) => host.querySelector('input[placeholder^="Kullanıcı adı (@kullanici)"]') as HTMLInputElement;
const directoryNames = (host: HTMLElement) =>
  Array.from(host.querySelectorAll('[data-section="directory"] [data-person]'), (e) => e.getAttribute('data-person'));
const searchingShown = (host: HTMLElement) => (host.querySelector('[data-section="directory"] h3')?.textContent ?? '').includes('Aranıyor...');

describe('FriendsDialog directory', () => {
  it('searches 200 ms after the last change; a late answer to an older query neither fills the list nor ends "Aranıyor..."', async () => {
    vi.useFakeTimers();
    const answers = new Map<string, ReturnType<typeof deferred<DirectoryEntry[]>>>();
    const { api, show } = fakePeople({
      searchUsers: (q: string) => {
        const answer = deferred<DirectoryEntry[]>();
        answers.set(q, answer);
        return answer.promise;
      },
    });
    const ui = show(<FriendsDialog />);
    expect(api.searchUsers).not.toHaveBeenCalled();
    await advance(DIRECTORY_SEARCH_DELAY_MS);
    expect(api.calls.searchUsers).toEqual([['']]);

    ui.type(searchField(ui.host), 'z');
    await advance(100);
    ui.type(searchField(ui.host), ' zey ');
    await advance(DIRECTORY_SEARCH_DELAY_MS);
    expect(api.calls.searchUsers).toEqual([[''], ['zey']]);

    answers.get('')?.resolve([person('ayse'), person('zeynep')]);
    await settle();
    expect(directoryNames(ui.host)).toEqual([]);
    expect(searchingShown(ui.host)).toBe(true);

    answers.get('zey')?.resolve([person('zeynep')]);
    await settle();
    expect(directoryNames(ui.host)).toEqual(['zeynep']);
    expect(searchingShown(ui.host)).toBe(false);
  });

  it('a failed search keeps the previous people', async () => {
    vi.useFakeTimers();
    const { show } = fakePeople({ searchUsers: (q: string) => (q === '' ? Promise.resolve([person('ayse')]) : Promise.reject(new TypeError('offline'))) });
    const ui = show(<FriendsDialog />);
    await advance(DIRECTORY_SEARCH_DELAY_MS);
    await settle();
    ui.type(searchField(ui.host), 'x');
    await advance(DIRECTORY_SEARCH_DELAY_MS);
    await settle();
    expect(directoryNames(ui.host)).toEqual(['ayse']);
    expect(searchingShown(ui.host)).toBe(false);
  });
});

describe('a long friend list', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    ManualObserver.live.clear();
  });

  function withFriends(total: number) {
    vi.stubGlobal('IntersectionObserver', ManualObserver);
    const { state, show } = fakePeople({ searchUsers: () => Promise.resolve([]) });
    state().setFriends(Array.from({ length: total }, (_, i) => friendEntry(`oyuncu${i}`)));
    const ui = show(<FriendsDialog />);
    const built = () => ui.host.querySelectorAll('[data-section="friends"] [data-part="person-row"]').length;
    return { ui, built };
  }

  it('builds the first rows of two thousand, and more as the reader nears their end, up to all', () => {
    const t = withFriends(2_000);
    expect(t.built()).toBe(FIRST_FRIEND_ROWS);
    expect(t.ui.host.querySelector('[data-section="friends"] h3')?.textContent).toBe('Arkadaşlarım (2000)');
    act(() => ManualObserver.reach());
    expect(t.built()).toBe(FIRST_FRIEND_ROWS + LATER_FRIEND_ROWS);
  });

  it('a Tab onto the last row built builds the next ones, so the keyboard walks on', () => {
    const t = withFriends(100);
    const rows = t.ui.host.querySelectorAll<HTMLElement>('[data-section="friends"] [data-part="person-row"]');
    act(() => rows[rows.length - 1].querySelector<HTMLElement>('button')!.focus());
    expect(t.built()).toBe(FIRST_FRIEND_ROWS + LATER_FRIEND_ROWS);
  });

  it('a short list is built whole, with nothing waiting below it', () => {
    const t = withFriends(3);
    expect(t.built()).toBe(3);
    expect(t.ui.host.querySelector('[data-section="friends"] [data-part="rows-below"]')).toBeNull();
  });
});

describe('FriendsDialog actions', () => {
  it.each([
    ['Kabul Et', 'acceptFriend', friendEntry('can', { status: 'pending', incoming: true }), 'İstek kabul edilemedi.'],
    ['Reddet', 'removeFriend', friendEntry('can', { status: 'pending', incoming: true }), 'İstek reddedilemedi.'],
    ['Geri Çek', 'removeFriend', friendEntry('elif', { status: 'pending', incoming: false }), 'İstek geri çekilemedi.'],
  ] as const)('a failed "%s" says so and fetches the lists again', async (label, method, entry, text) => {
    const { state, show, toast } = fakePeople({ searchUsers: () => Promise.resolve([]), [method]: () => Promise.reject(new TypeError('offline')) });
    state().setFriends([entry]);
    const refresh = vi.fn();
    const ui = show(<FriendsDialog onRefreshData={refresh} />);
    ui.click(buttonByText(ui.host, label) as HTMLButtonElement);
    await settle();
    expect(toast()).toEqual({ kind: 'error', text });
    expect(refresh).toHaveBeenCalledTimes(1);
    expect(state().friends).toEqual([entry]);
  });

  it('a failed block shows the service’s message', async () => {
    const { state, show, toast } = fakePeople({
      searchUsers: () => Promise.resolve([]),
      blockUser: () => Promise.reject(new ApiError(403, 'forbidden', 'Engellenemez.')),
    });
    state().setFriends([friendEntry('zeynep')]);
    const ui = show(<FriendsDialog />);
    ui.click(ui.find('button[aria-label="Engelle: ZEYNEP (@zeynep)"]') as HTMLButtonElement);
    await settle();
    expect(toast()).toEqual({ kind: 'error', text: 'Engellenemez.' });
  });

  it.each([
    ['accepted', '@can ile artık arkadaşsınız! Sohbetler listesine eklendi.'],
    ['pending', '@can kullanıcısına arkadaşlık isteği gönderildi.'],
  ])('a request answered "%s" empties the box, refreshes, then says so', async (status, text) => {
    const { api, show, toast } = fakePeople({ searchUsers: () => Promise.resolve([]), sendFriendRequest: () => Promise.resolve({ status }) });
    const refresh = vi.fn();
    const ui = show(<FriendsDialog onRefreshData={refresh} />);
    ui.type(searchField(ui.host), ' tomiza://add/@can ');
    act(() => void (ui.find('form') as HTMLFormElement).dispatchEvent(new Event('submit', { cancelable: true, bubbles: true })));
    act(() => void (ui.find('form') as HTMLFormElement).dispatchEvent(new Event('submit', { cancelable: true, bubbles: true })));
    await settle();
    expect(api.calls.sendFriendRequest).toEqual([['can']]);
    expect(searchField(ui.host).value).toBe('');
    expect(refresh).toHaveBeenCalledTimes(1);
    expect(toast()).toEqual({ kind: 'success', text });
  });
});

describe('FriendsDialog by keyboard', () => {
  it.each([
    ['Kabul Et', friendEntry('can', { status: 'pending', incoming: true }), [friendEntry('zeynep'), friendEntry('can')], 'can'],
    ['Reddet', friendEntry('can', { status: 'pending', incoming: true }), [friendEntry('zeynep')], 'zeynep'],
    ['Geri Çek', friendEntry('elif', { status: 'pending', incoming: false }), [friendEntry('zeynep')], 'zeynep'],
  ] as const)('after "%s" takes its row away, the focus goes to a person in the lists, not to the page', async (label, entry, after, landing) => {
    const { state, show } = fakePeople({ searchUsers: () => Promise.resolve([]), acceptFriend: () => Promise.resolve(), removeFriend: () => Promise.resolve() });
    state().setFriends([entry, friendEntry('zeynep')]);
    const ui = show(<FriendsDialog onRefreshData={() => state().setFriends([...after])} />);
    await settle();
    const pressed = buttonByText(ui.host, label) as HTMLButtonElement;
    act(() => pressed.focus());
    ui.click(pressed);
    await settle();
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    expect(pressed.isConnected).toBe(false);
    expect(document.activeElement).toBe(ui.find(`button[data-person="${landing}"]`));
  });
});

describe('FriendsDialog names', () => {
  it.each([
    ['incoming requests', 'incoming', [friendEntry('can', { status: 'pending', incoming: true }), friendEntry('cem', { status: 'pending', incoming: true })], ['Kabul Et: CAN (@can)', 'Reddet: CAN (@can)', 'Kabul Et: CEM (@cem)', 'Reddet: CEM (@cem)']],
    ['friends', 'friends', [friendEntry('zeynep'), friendEntry('elif')], ['Mesaj Gönder: ZEYNEP (@zeynep)', 'Engelle: ZEYNEP (@zeynep)', 'Mesaj Gönder: ELIF (@elif)', 'Engelle: ELIF (@elif)']],
    ['outgoing requests', 'outgoing', [friendEntry('elif', { status: 'pending' }), friendEntry('mert', { status: 'pending' })], ['Geri Çek: ELIF (@elif)', 'Geri Çek: MERT (@mert)']],
  ] as const)('the buttons of %s name the person they act on after the words they show', async (_, section, friends, names) => {
    const { state, show } = fakePeople({ searchUsers: () => Promise.resolve([]) });
    state().setFriends([...friends]);
    const ui = show(<FriendsDialog />);
    await settle();
    expect(ui.findAll(`[data-section="${section}"] button:not([data-person])`).map((b) => b.getAttribute('aria-label'))).toEqual(names);
    expect(repeatedButtonNames(ui.host)).toEqual([]);
    expect(namesHidingText(ui.host)).toEqual([]);
  });

  it('the directory names the person each add and message button acts on', async () => {
    vi.useFakeTimers();
    const { show } = fakePeople({ searchUsers: () => Promise.resolve([person('can'), person('cem')]) });
    const ui = show(<FriendsDialog />);
    await advance(DIRECTORY_SEARCH_DELAY_MS);
    await settle();
    vi.useRealTimers();
    expect(ui.findAll('[data-section="directory"] button:not([data-person])').map((b) => b.getAttribute('aria-label'))).toEqual([
      'Arkadaş Ekle: CAN (@can)',
      'Doğrudan Mesaj Gönder: CAN (@can)',
      'Arkadaş Ekle: CEM (@cem)',
      'Doğrudan Mesaj Gönder: CEM (@cem)',
    ]);
    expect(repeatedButtonNames(ui.host)).toEqual([]);
  });
});
