import { afterEach, describe, expect, it, vi } from 'vitest';
import { ApiError, browserEnvironment, LOCAL_API_BASE, RENEWAL_RETRIES, RENEWAL_RETRY_MAX_MS, STORAGE_KEYS } from './client';
import {
  deferred,
  fakeClient,
  jsonAnswer,
  networkFailure,
  textAnswer,
  type FakeResponder,
  type RecordedRequest,
} from './testSupport';

const REMOTE_BASE = 'https://chat.example.net';
const REFRESH_URL = `${LOCAL_API_BASE}/api/v1/auth/refresh`;

function signedIn(responder: FakeResponder, tokens = { access: 'access-1', refresh: 'refresh-1' }) {
  const fake = fakeClient(responder);
  fake.client.storeTokens(tokens.access, tokens.refresh);
  return fake;
}

function storedTokens(storage: Storage) {
  return [storage.getItem(STORAGE_KEYS.accessToken), storage.getItem(STORAGE_KEYS.refreshToken)];
}

function bearerOf(request: RecordedRequest) {
  return request.headers.get('Authorization');
}

/** A service whose access token "access-2" is the only one accepted after a refresh. */
function renewingService(refreshAnswer: () => Response | Promise<Response>): FakeResponder {
  return (request) => {
    if (request.url === REFRESH_URL) return refreshAnswer();
    return bearerOf(request) === 'Bearer access-2'
      ? jsonAnswer(200, { ok: true })
      : jsonAnswer(401, { code: 'token_expired', message: 'Oturum süresi doldu.' });
  };
}

interface HeaderCase {
  name: string;
  init: RequestInit;
  expected: { authorization: string | null; 'content-type': string | null };
}

describe('apiRequest headers', () => {
  it.each<HeaderCase>([
    {
      name: 'adds bearer, fingerprint and JSON type to a JSON body',
      init: { method: 'POST', body: '{}' },
      expected: { authorization: 'Bearer access-1', 'content-type': 'application/json' },
    },
    {
      name: 'keeps the caller\'s own Authorization',
      init: { headers: { authorization: 'Bearer other' } },
      expected: { authorization: 'Bearer other', 'content-type': null },
    },
    {
      name: 'keeps the caller\'s own content type',
      init: { method: 'POST', body: 'plain', headers: { 'Content-Type': 'text/plain' } },
      expected: { authorization: 'Bearer access-1', 'content-type': 'text/plain' },
    },
    {
      name: 'leaves a multipart form to set its own type',
      init: { method: 'POST', body: new FormData() },
      expected: { authorization: 'Bearer access-1', 'content-type': null },
    },
    {
      name: 'sends no content type without a body',
      init: { method: 'DELETE' },
      expected: { authorization: 'Bearer access-1', 'content-type': null },
    },
  ])('$name', async ({ init, expected }) => {
    const { client, requests } = signedIn(() => jsonAnswer(200, {}));
    await client.apiRequest('/api/v1/x', init);
    const headers = requests[0].headers;
    expect(headers.get('authorization')).toBe(expected.authorization);
    expect(headers.get('content-type')).toBe(expected['content-type']);
    expect(headers.get('x-device-fingerprint')).toMatch(/^tmz_fp_[0-9a-f-]{36}$/);
  });

  it('sends no bearer when signed out, and keeps a caller-set fingerprint', async () => {
    const { client, requests } = fakeClient(() => jsonAnswer(200, {}));
    await client.apiRequest('/healthz', { headers: { 'X-Device-Fingerprint': 'mine' } });
    expect(requests[0].headers.has('authorization')).toBe(false);
    expect(requests[0].headers.get('x-device-fingerprint')).toBe('mine');
  });

  it.each([
    ['a plain object', () => ({ 'Idempotency-Key': 'k' }) as HeadersInit],
    ['a Headers instance', () => new Headers({ 'Idempotency-Key': 'k' })],
  ])('leaves the caller\'s init and its headers as %s untouched', async (_kind, makeHeaders) => {
    const { client, requests } = signedIn(() => jsonAnswer(200, {}));
    const headers = makeHeaders();
    const init: RequestInit = { method: 'POST', body: '{}', headers };
    await client.apiRequest('/api/v1/x', init);
    expect(init).toEqual({ method: 'POST', body: '{}', headers });
    expect([...new Headers(headers).keys()].map((key) => key.toLowerCase())).toEqual([
      'idempotency-key',
    ]);
    expect(requests[0].headers.get('idempotency-key')).toBe('k');
  });

  it('makes the device fingerprint once and keeps it', async () => {
    const { client, storage, requests } = fakeClient(() => jsonAnswer(200, {}));
    await client.apiRequest('/a');
    await client.apiRequest('/b');
    const fingerprint = storage.getItem(STORAGE_KEYS.deviceFingerprint);
    expect(fingerprint).toHaveLength(43);
    expect(requests.map((r) => r.headers.get('x-device-fingerprint'))).toEqual([
      fingerprint,
      fingerprint,
    ]);
  });
});

describe('apiRequest answers', () => {
  it.each([
    { name: '200 with JSON', answer: () => jsonAnswer(200, { id: 'u1' }), expected: { id: 'u1' } },
    { name: '200 with an empty body', answer: () => textAnswer(200, ''), expected: undefined },
    { name: '201 with JSON', answer: () => jsonAnswer(201, [1, 2]), expected: [1, 2] },
  ])('$name', async ({ answer, expected }) => {
    const { client } = fakeClient(answer);
    await expect(client.apiRequest('/x')).resolves.toEqual(expected);
  });

  it('yields nothing for 204 without reading the body', async () => {
    let bodyRead = false;
    const noContent = {
      status: 204,
      ok: true,
      text: async () => {
        bodyRead = true;
        return '{"unexpected":true}';
      },
    } as Response;
    const { client } = fakeClient(() => noContent);
    await expect(client.apiRequest('/x')).resolves.toBeUndefined();
    expect(bodyRead).toBe(false);
  });

  it('fails with the parser error for a 2xx body that is not JSON', async () => {
    const { client } = fakeClient(() => textAnswer(200, '<html>'));
    await expect(client.apiRequest('/x')).rejects.toBeInstanceOf(SyntaxError);
  });

  it.each([
    {
      name: 'the service\'s code and message',
      answer: () => jsonAnswer(403, { code: 'forbidden', message: 'Yetkiniz yok.' }),
      expected: [403, 'forbidden', 'Yetkiniz yok.'],
    },
    {
      name: 'a message without a code',
      answer: () => jsonAnswer(422, { message: 'Geçersiz e-posta.' }),
      expected: [422, 'http_error', 'Geçersiz e-posta.'],
    },
    {
      name: 'a body that is not JSON',
      answer: () => textAnswer(502, '<html>Bad Gateway</html>'),
      expected: [502, 'http_error', 'Sunucu hatası (502)'],
    },
    {
      name: 'an empty body',
      answer: () => textAnswer(500, ''),
      expected: [500, 'http_error', 'Sunucu hatası (500)'],
    },
    {
      name: 'JSON that is not an object',
      answer: () => jsonAnswer(404, null),
      expected: [404, 'http_error', 'Sunucu hatası (404)'],
    },
  ])('maps an error answer with $name', async ({ answer, expected }) => {
    const { client } = fakeClient(answer);
    const error = await client.apiRequest('/x').catch((e: unknown) => e);
    expect(error).toBeInstanceOf(ApiError);
    const { status, code, message } = error as ApiError;
    expect([status, code, message]).toEqual(expected);
  });
});

describe('apiRequest token renewal', () => {
  it('renews once and repeats the request with the new token', async () => {
    const { client, storage, requests } = signedIn(
      renewingService(() => jsonAnswer(200, { access_token: 'access-2', refresh_token: 'refresh-2' })),
    );
    await expect(client.apiRequest('/api/v1/users/me')).resolves.toEqual({ ok: true });
    expect(requests.map((r) => [r.url.replace(LOCAL_API_BASE, ''), bearerOf(r)])).toEqual([
      ['/api/v1/users/me', 'Bearer access-1'],
      ['/api/v1/auth/refresh', 'Bearer access-1'],
      ['/api/v1/users/me', 'Bearer access-2'],
    ]);
    expect(JSON.parse(String(requests[1].body))).toEqual({ refresh_token: 'refresh-1' });
    expect(storedTokens(storage)).toEqual(['access-2', 'refresh-2']);
  });

  it('reports a second 401 after a successful renewal and keeps the new tokens', async () => {
    const { client, storage, requests } = signedIn((request) =>
      request.url === REFRESH_URL
        ? jsonAnswer(200, { access_token: 'access-2', refresh_token: 'refresh-2' })
        : jsonAnswer(401, { message: 'Hâlâ yetkisiz.' }),
    );
    await expect(client.apiRequest('/api/v1/users/me')).rejects.toMatchObject({
      status: 401,
      message: 'Hâlâ yetkisiz.',
    });
    expect(requests).toHaveLength(3);
    expect(storedTokens(storage)).toEqual(['access-2', 'refresh-2']);
  });

  it.each([
    {
      name: 'a refusal (401) signs out locally',
      refresh: () => jsonAnswer(401, { code: 'invalid_refresh' }),
      tokensAfter: [null, null],
      ended: 1,
    },
    {
      name: 'a refusal (400) signs out locally',
      refresh: () => jsonAnswer(400, { code: 'bad_request' }),
      tokensAfter: [null, null],
      ended: 1,
    },
    {
      name: 'a network failure keeps the tokens',
      refresh: networkFailure,
      tokensAfter: ['access-1', 'refresh-1'],
      ended: 0,
    },
    {
      name: 'a service failure (503) keeps the tokens',
      refresh: () => textAnswer(503, 'down'),
      tokensAfter: ['access-1', 'refresh-1'],
      ended: 0,
    },
    {
      name: 'a success without tokens keeps the tokens',
      refresh: () => jsonAnswer(200, { access_token: '' }),
      tokensAfter: ['access-1', 'refresh-1'],
      ended: 0,
    },
  ])('after a failed renewal, $name and reports the first 401', async ({ refresh, tokensAfter, ended }) => {
    const { client, storage, requests } = signedIn(renewingService(refresh));
    let endings = 0;
    client.onSessionEnded(() => {
      endings += 1;
    });
    await expect(client.apiRequest('/api/v1/friends')).rejects.toMatchObject({
      status: 401,
      code: 'token_expired',
      message: 'Oturum süresi doldu.',
    });
    expect(requests).toHaveLength(2);
    expect(storedTokens(storage)).toEqual(tokensAfter);
    // The session's end is told once, also to a page whose many requests met the same refusal.
    await client.apiRequest('/api/v1/friends').catch(() => undefined);
    // It is told after the callers' own handling, a task later.
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(endings).toBe(ended);
  });

  describe('only a refusal of the refresh token ends the session', () => {
    afterEach(() => {
      vi.useRealTimers();
    });

    const busy = (retryAfter?: string) => () =>
      new Response('{}', { status: 429, headers: retryAfter === undefined ? {} : { 'Retry-After': retryAfter } });

    it.each([
      { name: '401 ends it', refresh: () => jsonAnswer(401, { code: 'invalid_refresh' }), kept: false },
      { name: '403 ends it', refresh: () => jsonAnswer(403, { code: 'revoked' }), kept: false },
      { name: '429 every time keeps it', refresh: busy('1'), kept: true },
      { name: '429 without Retry-After keeps it', refresh: busy(), kept: true },
      { name: '408 keeps it', refresh: () => textAnswer(408, ''), kept: true },
      { name: '500 keeps it', refresh: () => textAnswer(500, ''), kept: true },
      { name: '503 keeps it', refresh: () => textAnswer(503, 'bakım'), kept: true },
      { name: 'a network failure keeps it', refresh: networkFailure, kept: true },
      { name: 'a time-out keeps it', refresh: () => new Promise<Response>(() => undefined), kept: true },
    ])('$name', async ({ refresh, kept }) => {
      vi.useFakeTimers();
      const { client, storage } = signedIn(renewingService(refresh));
      const ended = vi.fn();
      client.onSessionEnded(ended);
      const request = client.apiRequest('/api/v1/friends').catch((error: unknown) => error);
      await vi.runAllTimersAsync();
      expect(await request).toMatchObject({ status: 401 });
      await vi.runAllTimersAsync();
      expect(storedTokens(storage)).toEqual(kept ? ['access-1', 'refresh-1'] : [null, null]);
      expect(ended).toHaveBeenCalledTimes(kept ? 0 : 1);
    });

    it('a 429 is tried again after its Retry-After, and the request goes through with the renewal', async () => {
      vi.useFakeTimers();
      let refreshes = 0;
      const { client, requests } = signedIn(
        renewingService(() => {
          refreshes += 1;
          return refreshes === 1 ? busy('2')() : jsonAnswer(200, { access_token: 'access-2', refresh_token: 'refresh-2' });
        }),
      );
      const request = client.apiRequest('/api/v1/friends');
      await vi.advanceTimersByTimeAsync(1_999);
      expect(refreshes).toBe(1);
      await vi.advanceTimersByTimeAsync(1);
      await expect(request).resolves.toEqual({ ok: true });
      expect(requests.map((r) => r.url.replace(LOCAL_API_BASE, ''))).toEqual([
        '/api/v1/friends',
        '/api/v1/auth/refresh',
        '/api/v1/auth/refresh',
        '/api/v1/friends',
      ]);
    });

    it('a Retry-After beyond reason is cut to the longest wait', async () => {
      vi.useFakeTimers();
      let refreshes = 0;
      const { client } = signedIn(
        renewingService(() => {
          refreshes += 1;
          return busy('86400')();
        }),
      );
      const request = client.apiRequest('/api/v1/friends').catch((error: unknown) => error);
      await vi.advanceTimersByTimeAsync(RENEWAL_RETRY_MAX_MS);
      expect(refreshes).toBe(2);
      await vi.advanceTimersByTimeAsync(RENEWAL_RETRY_MAX_MS);
      expect(await request).toMatchObject({ status: 401 });
      expect(refreshes).toBe(1 + RENEWAL_RETRIES);
    });
  });

  it("tells of the session's end only once the refused request's caller has handled its failure", async () => {
    // A send refused this way puts its text back in the composer while the conversation is still
    // open; told first, the session's end would have closed it and the text would be lost.
    const { client } = signedIn(renewingService(() => jsonAnswer(401, { code: 'invalid_refresh' })));
    const order: string[] = [];
    client.onSessionEnded(() => order.push('session ended'));
    await client.apiRequest('/api/v1/conversations/c1/messages', { method: 'POST', body: '{}' }).catch(() => order.push('caller handled'));
    await vi.waitFor(() => expect(order).toEqual(['caller handled', 'session ended']));
  });

  it('empties the media cache along with the refused tokens', async () => {
    const { client, revoked } = signedIn((request) => {
      if (request.url.includes('/media/')) return new Response(new Blob(['png']));
      return jsonAnswer(401, {});
    });
    const blobUrl = await client.fetchMediaBlobUrl('/api/v1/media/a');
    await client.apiRequest('/api/v1/friends').catch(() => undefined);
    expect(revoked).toEqual([blobUrl]);
  });

  it.each([
    { name: 'allowRefresh is false', path: '/api/v1/friends', allow: false, refreshToken: 'refresh-1' },
    { name: 'the path is the refresh itself', path: '/api/v1/auth/refresh', allow: true, refreshToken: 'refresh-1' },
    { name: 'no refresh token is stored', path: '/api/v1/friends', allow: true, refreshToken: '' },
  ])('reports a 401 at once and keeps the tokens when $name', async ({ path, allow, refreshToken }) => {
    const fake = fakeClient(() => jsonAnswer(401, {}));
    fake.storage.setItem(STORAGE_KEYS.accessToken, 'access-1');
    if (refreshToken) fake.storage.setItem(STORAGE_KEYS.refreshToken, refreshToken);
    await expect(fake.client.apiRequest(path, {}, allow)).rejects.toMatchObject({ status: 401 });
    expect(fake.requests).toHaveLength(1);
    expect(fake.storage.getItem(STORAGE_KEYS.accessToken)).toBe('access-1');
  });

  it('shares one renewal between concurrent 401s', async () => {
    const refreshAnswer = deferred<Response>();
    const { client, requests } = signedIn(renewingService(() => refreshAnswer.promise as unknown as Response));
    const calls = ['/a', '/b', '/c'].map((path) => client.apiRequest(path));
    await untilTrue(() => requests.filter((r) => r.url === REFRESH_URL).length === 1 && requests.length === 4);
    refreshAnswer.resolve(jsonAnswer(200, { access_token: 'access-2', refresh_token: 'refresh-2' }));
    await expect(Promise.all(calls)).resolves.toEqual([{ ok: true }, { ok: true }, { ok: true }]);
    expect(requests.filter((r) => r.url === REFRESH_URL)).toHaveLength(1);
    expect(requests.filter((r) => bearerOf(r) === 'Bearer access-2')).toHaveLength(3);
  });

  it('repeats without a second renewal when a 401 arrives after the tokens were rotated', async () => {
    // The second request left with the old token but is answered only after the first one
    // renewed; spending the rotated refresh token again would be refused and sign the user out.
    const lateAnswer = deferred<Response>();
    const { client, storage, requests } = signedIn((request) => {
      if (request.url === REFRESH_URL) {
        return JSON.parse(String(request.body)).refresh_token === 'refresh-1'
          ? jsonAnswer(200, { access_token: 'access-2', refresh_token: 'refresh-2' })
          : jsonAnswer(401, { code: 'refresh_reused' });
      }
      if (request.url.endsWith('/late') && bearerOf(request) === 'Bearer access-1') {
        return lateAnswer.promise;
      }
      return bearerOf(request) === 'Bearer access-2' ? jsonAnswer(200, { ok: true }) : jsonAnswer(401, {});
    });
    const late = client.apiRequest('/late');
    await expect(client.apiRequest('/early')).resolves.toEqual({ ok: true });
    lateAnswer.resolve(jsonAnswer(401, {}));
    await expect(late).resolves.toEqual({ ok: true });
    expect(requests.filter((r) => r.url === REFRESH_URL)).toHaveLength(1);
    expect(storedTokens(storage)).toEqual(['access-2', 'refresh-2']);
  });

  it('does not repeat a request of the previous account with the tokens of a switch made meanwhile', async () => {
    // The request left with the old account's token and its 401 arrives after the switch:
    // repeating it would act as the other account.
    const lateAnswer = deferred<Response>();
    const { client, storage, requests } = signedIn((request) => {
      if (request.url.endsWith('/late')) return lateAnswer.promise;
      return jsonAnswer(200, { ok: true });
    });
    const late = client.apiRequest('/late', { method: 'POST', body: '{}' });
    await untilTrue(() => requests.length === 1);
    client.storeTokens('access-9', 'refresh-9');
    lateAnswer.resolve(jsonAnswer(401, { code: 'token_expired' }));
    await expect(late).rejects.toMatchObject({ status: 401, code: 'token_expired' });
    expect(requests.map((r) => [r.url.replace(LOCAL_API_BASE, ''), bearerOf(r)])).toEqual([
      ['/late', 'Bearer access-1'],
    ]);
    expect(storedTokens(storage)).toEqual(['access-9', 'refresh-9']);
  });

  it.each([
    {
      name: 'a refusal does not clear tokens of a sign-in made meanwhile',
      refresh: () => jsonAnswer(401, {}),
    },
    {
      name: 'a late success does not overwrite tokens of a sign-in made meanwhile',
      refresh: () => jsonAnswer(200, { access_token: 'stale-a', refresh_token: 'stale-r' }),
    },
  ])('$name', async ({ refresh }) => {
    const refreshAnswer = deferred<Response>();
    const { client, storage, requests } = signedIn((request) =>
      request.url === REFRESH_URL ? refreshAnswer.promise : jsonAnswer(401, {}),
    );
    const call = client.apiRequest('/a');
    await untilTrue(() => requests.length === 2);
    client.storeTokens('access-9', 'refresh-9');
    refreshAnswer.resolve(refresh());
    await expect(call).rejects.toMatchObject({ status: 401 });
    expect(storedTokens(storage)).toEqual(['access-9', 'refresh-9']);
  });

  it('does not bring back a session signed out during the renewal', async () => {
    const refreshAnswer = deferred<Response>();
    const { client, storage, requests } = signedIn((request) =>
      request.url === REFRESH_URL ? refreshAnswer.promise : jsonAnswer(401, {}),
    );
    const call = client.apiRequest('/a');
    await untilTrue(() => requests.length === 2);
    client.clearTokens();
    refreshAnswer.resolve(jsonAnswer(200, { access_token: 'access-2', refresh_token: 'refresh-2' }));
    await expect(call).rejects.toMatchObject({ status: 401 });
    expect(storedTokens(storage)).toEqual([null, null]);
  });
});

describe('apiRequest local fallback', () => {
  function onRemote(options: { health: () => Response; local: () => Response }): FakeResponder {
    return (request) => {
      if (request.url.startsWith(REMOTE_BASE)) return networkFailure();
      if (request.url === `${LOCAL_API_BASE}/healthz`) return options.health();
      return options.local();
    };
  }

  it('lets a failure against the local default reach the caller without a probe', async () => {
    const { client, requests } = fakeClient(networkFailure);
    await expect(client.apiRequest('/api/v1/friends')).rejects.toThrow('Failed to fetch');
    expect(requests.map((r) => r.url)).toEqual([`${LOCAL_API_BASE}/api/v1/friends`]);
  });

  it('switches to a healthy local service and sends the same request there', async () => {
    const { client, requests } = signedIn(
      onRemote({ health: () => jsonAnswer(200, { status: 'ok' }), local: () => jsonAnswer(200, [1]) }),
    );
    client.setApiBase(REMOTE_BASE);
    const init = { method: 'POST', body: '{"a":1}', headers: { 'Idempotency-Key': 'k1' } };
    await expect(client.apiRequest('/api/v1/x', init)).resolves.toEqual([1]);
    expect(client.getApiBase()).toBe(LOCAL_API_BASE);
    const [first, probe, repeat] = requests;
    expect(probe.url).toBe(`${LOCAL_API_BASE}/healthz`);
    expect([...probe.headers.keys()]).toEqual([]);
    expect(repeat.url).toBe(`${LOCAL_API_BASE}/api/v1/x`);
    expect([...repeat.headers.entries()]).toEqual([...first.headers.entries()]);
    expect(repeat.body).toBe('{"a":1}');
  });

  it.each([
    { name: 'the probe answers 503', health: () => textAnswer(503, ''), baseAfter: REMOTE_BASE },
    { name: 'the probe cannot connect', health: networkFailure, baseAfter: REMOTE_BASE },
  ])('reports the first failure and keeps the base when $name', async ({ health, baseAfter }) => {
    const { client, requests } = fakeClient(onRemote({ health, local: () => jsonAnswer(200, {}) }));
    client.setApiBase(REMOTE_BASE);
    await expect(client.apiRequest('/api/v1/x')).rejects.toThrow('Failed to fetch');
    expect(client.getApiBase()).toBe(baseAfter);
    expect(requests).toHaveLength(2);
  });

  it('keeps the switch when the repeated request fails too, reporting the first failure', async () => {
    const firstFailure = new TypeError('remote unreachable');
    const { client } = fakeClient((request) => {
      if (request.url.startsWith(REMOTE_BASE)) throw firstFailure;
      if (request.url.endsWith('/healthz')) return jsonAnswer(200, { status: 'ok' });
      throw new TypeError('local dropped');
    });
    client.setApiBase(REMOTE_BASE);
    await expect(client.apiRequest('/api/v1/x')).rejects.toBe(firstFailure);
    expect(client.getApiBase()).toBe(LOCAL_API_BASE);
  });
});

describe('base address', () => {
  it.each([
    { given: ' https://chat.example.net/ ', stored: 'https://chat.example.net' },
    { given: 'https://chat.example.net/api//', stored: 'https://chat.example.net/api/' },
    { given: '   ', stored: null },
    { given: '/', stored: null },
  ])('setApiBase($given) stores $stored', ({ given, stored }) => {
    const { client, storage } = fakeClient(networkFailure);
    client.setApiBase('https://before.example');
    client.setApiBase(given);
    expect(storage.getItem(STORAGE_KEYS.apiBase)).toBe(stored);
  });

  it.each([
    { stored: null, read: LOCAL_API_BASE },
    { stored: 'https://a.example//', read: 'https://a.example/' },
    { stored: ' https://a.example ', read: ' https://a.example ' },
  ])('getApiBase reads $stored as $read', ({ stored, read }) => {
    const { client, storage } = fakeClient(networkFailure);
    if (stored !== null) storage.setItem(STORAGE_KEYS.apiBase, stored);
    expect(client.getApiBase()).toBe(read);
  });
});

describe('fetchMediaBlobUrl', () => {
  const image = () => new Response(new Blob(['image-bytes'], { type: 'image/png' }));

  it.each([
    {
      name: 'a service path goes to the base with the bearer only',
      address: '/api/v1/media/m1',
      url: `${REMOTE_BASE}/api/v1/media/m1`,
      authorization: 'Bearer access-1',
    },
    {
      name: 'an absolute address on the base\'s origin gets the bearer',
      address: `${REMOTE_BASE}/api/v1/media/m2`,
      url: `${REMOTE_BASE}/api/v1/media/m2`,
      authorization: 'Bearer access-1',
    },
    {
      name: 'an address on another origin goes without credentials',
      address: 'https://cdn.elsewhere.example/a.png',
      url: 'https://cdn.elsewhere.example/a.png',
      authorization: null,
    },
    {
      name: 'a scheme-relative address on another origin goes without credentials',
      address: '//evil.example/api/v1/media/m3',
      url: 'https://evil.example/api/v1/media/m3',
      authorization: null,
    },
  ])('$name', async ({ address, url, authorization }) => {
    const { client, requests } = signedIn(image);
    client.setApiBase(REMOTE_BASE);
    await expect(client.fetchMediaBlobUrl(address)).resolves.toMatch(/^blob:/);
    expect(requests).toHaveLength(1);
    expect(requests[0].url).toBe(url);
    expect(requests[0].headers.get('authorization')).toBe(authorization);
    expect(requests[0].headers.has('x-device-fingerprint')).toBe(false);
  });

  it.each(['blob:https://app/123', 'data:image/png;base64,AAAA'])(
    'hands %s back unchanged without fetching',
    async (address) => {
      const { client, requests } = signedIn(image);
      await expect(client.fetchMediaBlobUrl(address)).resolves.toBe(address);
      expect(requests).toHaveLength(0);
    },
  );

  it('fetches an address once and serves it from the cache afterwards', async () => {
    const { client, requests } = signedIn(image);
    const first = await client.fetchMediaBlobUrl('/api/v1/media/m1');
    await expect(client.fetchMediaBlobUrl('/api/v1/media/m1')).resolves.toBe(first);
    expect(requests).toHaveLength(1);
  });

  it('fails with media_fetch_failed, caches nothing and never renews', async () => {
    const { client, requests } = signedIn(() => textAnswer(401, ''));
    for (let attempt = 0; attempt < 2; attempt++) {
      const error = await client.fetchMediaBlobUrl('/api/v1/media/m1').catch((e: unknown) => e);
      expect(error).toBeInstanceOf(ApiError);
      expect(error).toMatchObject({ status: 401, code: 'media_fetch_failed', message: 'Medya yüklenemedi.' });
    }
    expect(requests.map((r) => r.url)).toEqual([
      `${LOCAL_API_BASE}/api/v1/media/m1`,
      `${LOCAL_API_BASE}/api/v1/media/m1`,
    ]);
  });

  it('revokes every cached blob address when the cache is cleared', async () => {
    const { client, revoked, requests } = signedIn(image);
    const urls = [
      await client.fetchMediaBlobUrl('/api/v1/media/a'),
      await client.fetchMediaBlobUrl('/api/v1/media/b'),
    ];
    client.clearMediaCache();
    expect(revoked).toEqual(urls);
    await client.fetchMediaBlobUrl('/api/v1/media/a');
    expect(requests).toHaveLength(3);
  });
});

/** Lets queued promise work run until the condition holds (no timers involved). */
async function untilTrue(condition: () => boolean): Promise<void> {
  for (let turn = 0; turn < 100 && !condition(); turn++) await Promise.resolve();
  expect(condition()).toBe(true);
}

describe("the page's requests", () => {
  afterEach(() => vi.unstubAllGlobals());

  it("keep the service's answers out of the disk cache and pass everything else on", async () => {
    const fetch = vi.fn(async () => new Response('{}'));
    vi.stubGlobal('fetch', fetch);
    const signal = new AbortController().signal;
    await browserEnvironment.fetch(`${REMOTE_BASE}/api/v1/conversations`, { method: 'POST', body: '{}', headers: { 'X-A': '1' }, signal });
    expect(fetch).toHaveBeenCalledWith(`${REMOTE_BASE}/api/v1/conversations`, {
      method: 'POST',
      body: '{}',
      headers: { 'X-A': '1' },
      signal,
      cache: 'no-store',
    });
  });
});
