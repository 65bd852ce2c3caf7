import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { LoggedRequest } from '../fake-service/index.mjs';
import { bundleModule, headerOf, startJourney, waitForRequest, type AppPage, type Journey } from './harness';

// The service client's own module, loaded by a bare page of the interface's origin: its requests leave
// from that origin exactly as the interface's do, without the app's own boot traffic in between.
const PROBE_PAGE = '__probe/client.html';
const PROBE_HTML = `<!doctype html>
<html><head><meta charset="UTF-8"><title>client probe</title>
<script type="module">import * as client from './client.js'; window.__client = client;</script>
</head><body></body></html>
`;

interface ProbeAnswer {
  ok: boolean;
  value?: unknown;
  error?: { name: string; status?: number; code?: string; message: string };
  fingerprint: string | null;
  tokens: { access: string | null; refresh: string | null };
}

/** Runs `apiRequest` in the page and reports its answer or failure, with the storage after it. */
function callApiRequest(app: AppPage, path: string, init: { method?: string; headers?: Record<string, string>; body?: string } = {}) {
  return app.page.evaluate(
    async ({ path, init }) => {
      const client = (window as unknown as { __client: { apiRequest(p: string, i: object): Promise<unknown> } }).__client;
      const after = (answer: Partial<ProbeAnswer>): ProbeAnswer => ({
        ok: false,
        ...answer,
        fingerprint: localStorage.getItem('tomiza_device_fp'),
        tokens: { access: localStorage.getItem('tomiza_access_token'), refresh: localStorage.getItem('tomiza_refresh_token') },
      });
      try {
        return after({ ok: true, value: await client.apiRequest(path, init) });
      } catch (error) {
        const e = error as { name: string; status?: number; code?: string; message: string };
        return after({ error: { name: e.name, status: e.status, code: e.code, message: e.message } });
      }
    },
    { path, init },
  );
}

const requestsTo = (journey: Journey, path: string) => journey.service.control.requests({ path });

describe('foundation journey: the built page against the fake service', () => {
  let journey: Journey;

  beforeAll(async () => {
    const probe = await bundleModule('src/api/client.ts', 'client');
    await writeFile(join(probe, 'client.html'), PROBE_HTML);
    journey = await startJourney({ mounts: { '/__probe/': probe } });
  });

  afterAll(async () => {
    await journey?.close();
  });

  it('mounts the interface into #root of the page the host embeds', async () => {
    const app = await journey.open();
    try {
      await app.page.waitForSelector('#root > *', { state: 'attached', timeout: 15_000 });
      expect(await app.page.title()).toBe('Tomiza (Beta)');
      expect(await app.page.getAttribute('html', 'lang')).toBe('tr');
      expect(app.pageErrors.map((e) => e.message)).toEqual([]);
    } finally {
      await app.close();
    }
  });

  it('restores a stored sign-in through its own apiRequest, preflighted, with bearer and fingerprint', async () => {
    const signedIn = journey.service.control.issueTokens('zeynep');
    journey.service.control.clearRequests();
    const app = await journey.open({
      storage: { tomiza_access_token: signedIn.access_token, tomiza_refresh_token: signedIn.refresh_token },
    });
    try {
      const me = await waitForRequest(journey.service.control, (r) => r.path === '/api/v1/users/me' && r.method === 'GET', 15_000);
      const preflight = journey.service.control.requests({ path: '/api/v1/users/me', method: 'OPTIONS' })[0];
      expect(preflight?.seq).toBeLessThan(me.seq);
      expect(headerOf(me, 'origin')).toBe(journey.app.origin);
      expect(headerOf(me, 'authorization')).toBe(`Bearer ${signedIn.access_token}`);
      expect(headerOf(me, 'x-device-fingerprint')).toBe(await app.page.evaluate(() => localStorage.getItem('tomiza_device_fp')));
      expect(me.status).toBe(200);
    } finally {
      await app.close();
    }
  });

  describe('apiRequest crosses origins with the session headers', () => {
    let app: AppPage;
    let signedIn: { access_token: string; refresh_token: string };

    beforeAll(async () => {
      signedIn = journey.service.control.issueTokens('demo');
      app = await journey.open({
        path: PROBE_PAGE,
        storage: { tomiza_access_token: signedIn.access_token, tomiza_refresh_token: signedIn.refresh_token },
      });
      await app.page.waitForFunction(() => '__client' in window);
    });

    afterAll(async () => {
      await app?.close();
    });

    it.each([
      {
        name: 'a GET with the bearer token',
        path: '/api/v1/users/me',
        init: {},
        method: 'GET',
        preflightAsks: ['authorization', 'x-device-fingerprint'],
        check: (value: unknown) => expect(value).toMatchObject({ username: 'demo', system_role: 'user' }),
        body: undefined,
      },
      {
        name: 'a JSON POST with an Idempotency-Key',
        path: '/api/v1/friends/request',
        init: { method: 'POST', headers: { 'Idempotency-Key': 'journey-key-1' }, body: JSON.stringify({ username: 'kaan' }) },
        method: 'POST',
        preflightAsks: ['authorization', 'content-type', 'idempotency-key', 'x-device-fingerprint'],
        check: (value: unknown) => expect(value).toEqual({ status: 'pending' }),
        body: { username: 'kaan' },
      },
    ])('$name reaches the service after a preflight', async ({ path, init, method, preflightAsks, check, body }) => {
      journey.service.control.clearRequests();
      const answer = await callApiRequest(app, path, init);
      expect(answer.error).toBeUndefined();
      check(answer.value);

      const [preflight, request] = requestsTo(journey, path);
      expect(preflight).toMatchObject({ method: 'OPTIONS', status: 204 });
      expect(headerOf(preflight, 'origin')).toBe(journey.app.origin);
      expect(headerOf(preflight, 'access-control-request-method')).toBe(method);
      const asked = (headerOf(preflight, 'access-control-request-headers') ?? '').split(',').map((h) => h.trim()).sort();
      expect(asked).toEqual(preflightAsks);

      expect(request).toMatchObject({ method, status: expect.any(Number) });
      expect(request.status).toBeLessThan(300);
      expect(headerOf(request, 'origin')).toBe(journey.app.origin);
      expect(headerOf(request, 'authorization')).toBe(`Bearer ${signedIn.access_token}`);
      expect(headerOf(request, 'x-device-fingerprint')).toBe(answer.fingerprint);
      expect(answer.fingerprint).toMatch(/^tmz_fp_[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
      expect(request.body).toEqual(body);
    });

    it('reads the service error body across origins into ApiError', async () => {
      const answer = await callApiRequest(app, '/api/v1/conversations/cnv_missing/messages?limit=60');
      expect(answer.error).toEqual({ name: expect.any(String), status: 404, code: 'not_found', message: 'Sohbet bulunamadı.' });
    });

    it('renews an expired access token once and repeats the request with the new one', async () => {
      const before = await app.page.evaluate(() => localStorage.getItem('tomiza_access_token'));
      journey.service.control.expireTokens('demo');
      journey.service.control.clearRequests();

      const answer = await callApiRequest(app, '/api/v1/users/me');

      expect(answer).toMatchObject({ ok: true, value: { username: 'demo' } });
      expect(answer.tokens.access).not.toBe(before);
      const sent = journey.service.control
        .requests()
        .filter((r: LoggedRequest) => r.method !== 'OPTIONS')
        .map((r: LoggedRequest) => [r.path, r.status, headerOf(r, 'authorization')]);
      expect(sent).toEqual([
        ['/api/v1/users/me', 401, `Bearer ${before}`],
        ['/api/v1/auth/refresh', 200, `Bearer ${before}`],
        ['/api/v1/users/me', 200, `Bearer ${answer.tokens.access}`],
      ]);
      const refresh = await waitForRequest(journey.service.control, (r) => r.path === '/api/v1/auth/refresh' && r.method === 'POST');
      expect(refresh.body).toEqual({ refresh_token: signedIn.refresh_token });
    });
  });
});
