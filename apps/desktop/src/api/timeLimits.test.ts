import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RequestTimeoutError } from './client';
import { deferred, fakeClient, jsonAnswer } from './testSupport';
import {
  MEDIA_TIME_LIMIT_MS,
  READ_TIME_LIMIT_MS,
  UPLOAD_BYTES_PER_SECOND,
  WRITE_TIME_LIMIT_MS,
  requestTimeLimit,
} from './timeLimits';

function formOf(bytes: number): FormData {
  const form = new FormData();
  form.append('file', new Blob([new Uint8Array(bytes)]), 'klip.mp4');
  return form;
}

describe('the time limit of a request fits its kind', () => {
  it.each([
    ['a read', { method: 'GET' }, READ_TIME_LIMIT_MS],
    ['a read without a method', {}, READ_TIME_LIMIT_MS],
    ['a JSON send', { method: 'POST', body: '{"content":"selam"}' }, WRITE_TIME_LIMIT_MS],
    ['a delete', { method: 'DELETE' }, WRITE_TIME_LIMIT_MS],
    ['an empty upload', { method: 'POST', body: formOf(0) }, WRITE_TIME_LIMIT_MS],
    ['a 6.4 MB upload', { method: 'POST', body: formOf(100 * UPLOAD_BYTES_PER_SECOND) }, WRITE_TIME_LIMIT_MS + 100_000],
  ])('%s: %s', (_name, init: RequestInit, expected) => {
    expect(requestTimeLimit(init)).toBe(expected);
  });
});

describe('a request on a path that went silent', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  /** A service that takes the request and never answers; the test sees the signal it was given. */
  function silentService() {
    const signals: AbortSignal[] = [];
    const fake = fakeClient((request) => {
      signals.push(request.init.signal as AbortSignal);
      return new Promise<Response>(() => undefined);
    });
    return { ...fake, signals };
  }

  it.each([
    ['a read', '/api/v1/friends', { method: 'GET' }, READ_TIME_LIMIT_MS],
    ['a send', '/api/v1/conversations/c1/messages', { method: 'POST', body: '{}' }, WRITE_TIME_LIMIT_MS],
  ])('%s fails with a time-out at its limit and lets go of the connection', async (_name, path, init, limit) => {
    const { client, signals } = silentService();
    const outcome = vi.fn();
    const request = client.apiRequest(path, init).catch((error: unknown) => {
      outcome(error);
    });
    await vi.advanceTimersByTimeAsync(limit - 1);
    expect(outcome).not.toHaveBeenCalled();
    expect(signals[0].aborted).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    await request;
    expect(outcome.mock.calls[0][0]).toBeInstanceOf(RequestTimeoutError);
    expect(signals[0].aborted).toBe(true);
    expect(vi.getTimerCount()).toBe(0);
  });

  it('counts the answer body too: an answer cut in the middle fails at the limit', async () => {
    const body = deferred<string>();
    const { client } = fakeClient(() => ({ status: 200, ok: true, headers: new Headers(), text: () => body.promise }) as Response);
    const request = client.apiRequest('/api/v1/users/me').catch((error: unknown) => error);
    await vi.advanceTimersByTimeAsync(READ_TIME_LIMIT_MS);
    expect(await request).toBeInstanceOf(RequestTimeoutError);
  });

  it('a renewal that hangs fails the same way, keeps the session, and the next request renews afresh', async () => {
    let refreshes = 0;
    const { client, storage } = fakeClient((request) => {
      if (request.url.endsWith('/api/v1/auth/refresh')) {
        refreshes += 1;
        return refreshes === 1 ? new Promise<Response>(() => undefined) : jsonAnswer(200, { access_token: 'a2', refresh_token: 'r2' });
      }
      return request.headers.get('Authorization') === 'Bearer a2' ? jsonAnswer(200, { ok: true }) : jsonAnswer(401, {});
    });
    client.storeTokens('a1', 'r1');
    const first = client.apiRequest('/api/v1/users/me').catch((error: unknown) => error);
    await vi.advanceTimersByTimeAsync(WRITE_TIME_LIMIT_MS);
    expect(await first).toMatchObject({ status: 401 });
    expect(storage.getItem('tomiza_refresh_token')).toBe('r1');
    await expect(client.apiRequest('/api/v1/users/me')).resolves.toEqual({ ok: true });
  });

  it('a media fetch gets the media limit', async () => {
    const { client } = silentService();
    const fetched = client.fetchMediaBlobUrl('/api/v1/media/a1').catch((error: unknown) => error);
    await vi.advanceTimersByTimeAsync(MEDIA_TIME_LIMIT_MS);
    expect(await fetched).toBeInstanceOf(RequestTimeoutError);
  });
});
