import { describe, expect, it } from 'vitest';
import { ApiError, failureText } from '../api/apiError';
import { RequestTimeoutError } from '../api/timeLimits';
import { MemoryStorage } from '../testing';
import {
  LINK_RETRY_AFTER_MAX_MS,
  LINK_WAITING_TEXT,
  captureAddressLink,
  handleDeepLinks,
  handleHandedLink,
  linkFromAddress,
  parseDeepLink,
  type DeepLinkDeps,
} from './deepLinks';

describe('parseDeepLink', () => {
  it.each([
    ['tomiza://friend/zeynep', { kind: 'friend', name: 'zeynep' }],
    ['tomiza://add/@zeynep', { kind: 'friend', name: 'zeynep' }],
    ['  tomiza://friend/@@iki  ', { kind: 'friend', name: '@iki' }],
    ['tomiza://friend/a/b', { kind: 'friend', name: 'a/b' }],
    ['tomiza://friend/y%C3%BCzde%2550', { kind: 'friend', name: 'yüzde%50' }],
    ['tomiza:///invite/abc', { kind: 'invite', code: 'abc' }],
    ['tomiza://invite/abc/extra', { kind: 'invite', code: 'abc' }],
    ['tomiza://invite/', { kind: 'invite', code: '' }],
    ['TOMIZA://invite/abc', null],
    ['https://tomiza.app/invite/abc', null],
    ['tomiza://server/abc', null],
  ])('%j', (link, expected) => {
    expect(parseDeepLink(link)).toEqual(expected);
  });

  it('malformed percent escapes throw', () => {
    expect(() => parseDeepLink('tomiza://friend/%E0%A4%A')).toThrow();
  });
});

describe('the page address', () => {
  it.each([
    ['?friend=zeynep&invite=abc', 'tomiza://friend/zeynep'],
    ['?invite=abc', 'tomiza://invite/abc'],
    // The query has already decoded "%25" to "%": stored encoded again, the name survives.
    ['?friend=y%C3%BCzde%2550', 'tomiza://friend/y%C3%BCzde%2550'],
    ['?other=1', null],
  ])('%s stores %j', (search, link) => {
    expect(linkFromAddress(search)).toBe(link);
    if (link) expect(parseDeepLink(link)).not.toBeNull();
  });

  it('is kept for the next sign-in and taken out of the address', () => {
    const storage = new MemoryStorage();
    const replaced: string[] = [];
    captureAddressLink({
      location: { search: '?invite=abc&x=1', href: 'http://app.test/?invite=abc&x=1' },
      storage,
      replaceAddress: (url) => replaced.push(url),
    });
    expect(storage.snapshot()).toEqual({ tomiza_pending_deep_link: 'tomiza://invite/abc' });
    expect(replaced).toEqual(['http://app.test/?x=1']);
  });

  it("a name with '%' arrives whole at the friend request", async () => {
    const { deps, calls } = setup();
    captureAddressLink({ location: { search: '?friend=y%C3%BCzde%2550', href: 'http://app.test/' }, storage: deps.local as Storage, replaceAddress: () => undefined });
    await handleDeepLinks(deps);
    expect(calls.friend).toEqual(['yüzde%50']);
  });
});

function setup(options: { launch?: string | null; pending?: string; friend?: () => Promise<unknown>; join?: () => Promise<{ id: string; name: string }> } = {}) {
  const local = new MemoryStorage(options.pending ? { tomiza_pending_deep_link: options.pending } : {});
  const session = new MemoryStorage();
  const calls = { friend: [] as string[], join: [] as string[], opened: [] as string[], toasts: [] as [string, string][], waits: [] as number[] };
  const user = { id: 'me', username: 'demo' };
  const deps: DeepLinkDeps = {
    launchLink: async () => options.launch ?? null,
    local,
    session,
    ownUsername: () => user.username,
    ownUserId: () => user.id,
    sendFriendRequest: async (name) => {
      calls.friend.push(name);
      return options.friend?.();
    },
    joinInvite: async (code) => {
      calls.join.push(code);
      return options.join ? options.join() : { id: 's9', name: 'Valorant TR' };
    },
    refreshLists: async () => undefined,
    openServer: async (id) => void calls.opened.push(id),
    showToast: (kind, text) => void calls.toasts.push([kind, text]),
    showFailure: (error, fallback) => void calls.toasts.push(['error', failureText(error, fallback)]),
    wait: async (ms) => void calls.waits.push(ms),
  };
  return { deps, calls, local, session, user };
}

describe('handleDeepLinks', () => {
  it('a friend link sends the request and says so', async () => {
    const { deps, calls, local } = setup({ pending: 'tomiza://add/@zeynep' });
    await handleDeepLinks(deps);
    expect(calls.friend).toEqual(['zeynep']);
    expect(calls.toasts).toEqual([['success', '🎉 Davet linki üzerinden @zeynep arkadaş olarak eklendi!']]);
    expect(local.snapshot()).toEqual({});
  });

  it.each([
    ['with a service message: that message', new ApiError(409, 'already', 'Zaten arkadaşsınız.'), ['info', 'Zaten arkadaşsınız.']],
    ['without one: an error, not a success-sounding info', new ApiError(403, 'forbidden', ''), ['error', 'Arkadaş isteği gönderilemedi.']],
  ])('a failed friend link %s', async (_name, error, toast) => {
    const { deps, calls } = setup({ pending: 'tomiza://friend/zeynep', friend: async () => Promise.reject(error) });
    await handleDeepLinks(deps);
    expect(calls.toasts).toEqual([toast]);
  });

  it('a friend link to the own account does nothing', async () => {
    const { deps, calls } = setup({ pending: 'tomiza://friend/demo' });
    await handleDeepLinks(deps);
    expect([calls.friend, calls.toasts]).toEqual([[], []]);
  });

  it('an invite link joins, opens the server and says so; the pending link is gone', async () => {
    const { deps, calls, local } = setup({ pending: 'tomiza://invite/abc' });
    await handleDeepLinks(deps);
    await handleDeepLinks(deps);
    expect(calls.join).toEqual(['abc']);
    expect(calls.opened).toEqual(['s9']);
    expect(calls.toasts).toEqual([['success', '🏰 Davet linki ile Valorant TR sunucusuna katıldın!']]);
    expect(local.snapshot()).toEqual({});
  });

  it.each([
    ['an ApiError', new ApiError(404, 'x', 'Davet bulunamadı.'), 'Davet bulunamadı.'],
    ['an ApiError without words', new ApiError(410, 'gone', ''), 'Davet kodu geçersiz.'],
  ])('a failed invite with %s', async (_name, error, text) => {
    const { deps, calls } = setup({ pending: 'tomiza://invite/abc', join: async () => Promise.reject(error) });
    await handleDeepLinks(deps);
    expect(calls.toasts).toEqual([['error', text]]);
  });

  it('the launch link wins over the pending one, removes it, and is handled once per process', async () => {
    const { deps, calls, local } = setup({ launch: 'tomiza://invite/launch', pending: 'tomiza://invite/pending' });
    await handleDeepLinks(deps);
    expect(local.snapshot()).toEqual({});
    // A later sign-in (or another account) in the same process: the host answers the same link.
    await handleDeepLinks(deps);
    expect(calls.join).toEqual(['launch']);
  });

  it('a malformed link ends quietly, its pending copy already gone', async () => {
    const { deps, calls, local } = setup({ pending: 'tomiza://friend/%E0%A4%A' });
    await handleDeepLinks(deps);
    expect([calls.friend, calls.toasts, local.snapshot()]).toEqual([[], [], {}]);
  });

  it('an account that signs out while the request runs hears nothing of it', async () => {
    const { deps, calls, user } = setup({
      pending: 'tomiza://invite/abc',
      join: async () => {
        user.id = 'other';
        return { id: 's9', name: 'X' };
      },
    });
    await handleDeepLinks(deps);
    expect([calls.opened, calls.toasts]).toEqual([[], []]);
  });
});

describe('a link the service gave no answer about', () => {
  /** Fails the first `times` tries with `error`, then answers. */
  const failing = <T,>(times: number, error: unknown, answer: T) => async () => {
    if (times-- > 0) throw error;
    return answer;
  };
  const joined: [string, string] = ['success', '🏰 Davet linki ile Valorant TR sunucusuna katıldın!'];

  it.each([
    ['no network', new TypeError('Failed to fetch')],
    ['a time-out', new RequestTimeoutError(20_000)],
    ['a failing service', new ApiError(502, 'http_error', 'Sunucu hatası (502)')],
    ['a busy service that named no wait', new ApiError(429, 'rate_limited', 'Çok fazla istek.')],
  ])('after %s: says why once, tries again ever less often, and joins once the service answers', async (_name, error) => {
    const { deps, calls } = setup({ pending: 'tomiza://invite/abc', join: failing(3, error, { id: 's9', name: 'Valorant TR' }) });
    await handleDeepLinks(deps);
    expect(calls.join).toEqual(['abc', 'abc', 'abc', 'abc']);
    expect(calls.waits).toEqual([2_000, 4_000, 8_000]);
    expect(calls.toasts).toEqual([['info', LINK_WAITING_TEXT], joined]);
    expect(calls.opened).toEqual(['s9']);
  });

  it.each([
    ['longer than the next delay is kept to', 45_000, 45_000],
    ['beyond reason is cut to the longest', 86_400_000, LINK_RETRY_AFTER_MAX_MS],
  ])("a busy service's wait %s", async (_name, retryAfterMs, waited) => {
    const busy = new ApiError(503, 'busy', 'Sunucu hatası (503)', retryAfterMs);
    const { deps, calls } = setup({ pending: 'tomiza://invite/abc', join: failing(1, busy, { id: 's9', name: 'Valorant TR' }) });
    await handleDeepLinks(deps);
    expect(calls.waits).toEqual([waited]);
    expect(calls.toasts).toEqual([['info', LINK_WAITING_TEXT], joined]);
  });

  it('a friend link met by no network sends its request once the service answers', async () => {
    const { deps, calls } = setup({ pending: 'tomiza://friend/zeynep', friend: failing(1, new TypeError('Failed to fetch'), undefined) });
    await handleDeepLinks(deps);
    expect(calls.friend).toEqual(['zeynep', 'zeynep']);
    expect(calls.toasts).toEqual([['info', LINK_WAITING_TEXT], ['success', '🎉 Davet linki üzerinden @zeynep arkadaş olarak eklendi!']]);
  });

  it('a refusal that comes after the waiting is shown in its own words, and not tried again', async () => {
    let tries = 0;
    const { deps, calls } = setup({
      pending: 'tomiza://invite/abc',
      join: async () => {
        tries += 1;
        throw tries === 1 ? new TypeError('Failed to fetch') : new ApiError(404, 'not_found', 'Davet kodu geçersiz veya süresi dolmuş.');
      },
    });
    await handleDeepLinks(deps);
    expect(calls.join).toEqual(['abc', 'abc']);
    expect(calls.toasts).toEqual([['info', LINK_WAITING_TEXT], ['error', 'Davet kodu geçersiz veya süresi dolmuş.']]);
  });

  it.each([
    ['the account signs out', 'account'],
    ['the account work stops', 'work'],
  ])('is given up when %s during a wait', async (_name, gone) => {
    const stopped = new AbortController();
    const { deps, calls, user } = setup({ pending: 'tomiza://invite/abc', join: async () => Promise.reject(new TypeError('Failed to fetch')) });
    deps.wait = async () => {
      if (gone === 'account') user.id = 'other';
      else stopped.abort();
    };
    await handleHandedLink(deps, 'tomiza://invite/abc', stopped.signal);
    expect(calls.join).toEqual(['abc']);
    expect(calls.toasts).toEqual([['info', LINK_WAITING_TEXT]]);
  });
});

describe('a link handed over by a later start of the app', () => {
  it('is acted on at once, each time it comes, and not again when the host answers it as the launch link', async () => {
    const { deps, calls } = setup({ launch: 'tomiza://invite/abc' });
    await handleHandedLink(deps, 'tomiza://invite/abc');
    await handleHandedLink(deps, 'tomiza://invite/abc');
    // The next sign-in in this process: the host now answers the handed link.
    await handleDeepLinks(deps);
    expect(calls.join).toEqual(['abc', 'abc']);
    expect(calls.opened).toEqual(['s9', 's9']);
  });

  it('in any other form does nothing', async () => {
    const { deps, calls } = setup();
    await handleHandedLink(deps, 'tomiza://server/abc');
    expect([calls.join, calls.friend, calls.toasts]).toEqual([[], [], []]);
  });
});
