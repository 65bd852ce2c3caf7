import { describe, expect, it } from 'vitest';
import { LOCAL_API_BASE, STORAGE_KEYS } from './client';
import { fakeClient, jsonAnswer, networkFailure, textAnswer, type FakeResponder } from './testSupport';

const LOGOUT = `${LOCAL_API_BASE}/api/v1/auth/logout`;
const REFRESH = `${LOCAL_API_BASE}/api/v1/auth/refresh`;

/** A client with one kept sign-out of the session "old", and what the service answers. */
function withKeptSignOut(responder: FakeResponder) {
  const fake = fakeClient(responder);
  fake.client.keepPendingLogout({ accessToken: 'old-access', refreshToken: 'old-refresh' });
  const sent = () => fake.requests.map((r) => `${r.url.replace(LOCAL_API_BASE, '')} ${r.headers.get('Authorization') ?? ''}`.trim());
  const kept = () => fake.storage.getItem(STORAGE_KEYS.pendingLogouts);
  return { ...fake, sent, kept };
}

describe('a sign-out the service did not hear of', () => {
  it('is sent before the next request, with its own token, and forgotten once answered', async () => {
    const t = withKeptSignOut((request) => (request.url === LOGOUT ? new Response(null, { status: 204 }) : jsonAnswer(200, { ok: true })));
    await t.client.apiRequest('/api/v1/auth/login', { method: 'POST', body: '{}' });
    expect(t.sent()).toEqual(['/api/v1/auth/logout Bearer old-access', '/api/v1/auth/login']);
    expect(t.kept()).toBeNull();
    await t.client.apiRequest('/api/v1/users/me');
    expect(t.sent()).toHaveLength(3);
  });

  it('renews an expired access token with its refresh token to end the session', async () => {
    const t = withKeptSignOut((request) => {
      if (request.url === REFRESH) return jsonAnswer(200, { access_token: 'renewed', refresh_token: 'r2' });
      if (request.url === LOGOUT) return request.headers.get('Authorization') === 'Bearer renewed' ? new Response(null, { status: 204 }) : jsonAnswer(401, {});
      return jsonAnswer(200, {});
    });
    await t.client.apiRequest('/api/v1/users/me');
    expect(t.sent()).toEqual(['/api/v1/auth/logout Bearer old-access', '/api/v1/auth/refresh', '/api/v1/auth/logout Bearer renewed', '/api/v1/users/me']);
    expect(t.kept()).toBeNull();
  });

  it.each([
    ['its refresh token was refused: the session is already over', () => jsonAnswer(401, {}), null],
    ['the renewal met a busy service: tried again later', () => textAnswer(503, ''), 'kept'],
  ])('when %s', async (_name, refresh, kept) => {
    const t = withKeptSignOut((request) => (request.url === REFRESH ? refresh() : request.url === LOGOUT ? jsonAnswer(401, {}) : jsonAnswer(200, {})));
    await t.client.apiRequest('/api/v1/users/me');
    expect(t.kept() === null ? null : 'kept').toBe(kept);
  });

  it('stays kept while the service cannot be reached, without holding up the request', async () => {
    let reachable = false;
    const t = withKeptSignOut((request) => {
      if (!reachable) return networkFailure();
      return request.url === LOGOUT ? new Response(null, { status: 204 }) : jsonAnswer(200, {});
    });
    await expect(t.client.apiRequest('/api/v1/users/me')).rejects.toThrow('Failed to fetch');
    expect(t.kept()).not.toBeNull();
    reachable = true;
    await t.client.apiRequest('/api/v1/users/me');
    expect(t.sent().slice(-2)).toEqual(['/api/v1/auth/logout Bearer old-access', '/api/v1/users/me']);
    expect(t.kept()).toBeNull();
  });
});
