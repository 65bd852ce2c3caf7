import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { LoggedRequest } from '../fake-service/index.mjs';
import { bundleModule, headerOf, startJourney, waitForRequest, type AppPage, type Journey } from './harness';

// The service client's own module, loaded into the served page so its requests leave from the
// interface's origin exactly as the interface's would.
const CLIENT_MODULE = '/__probe/client.js';

interface ProbeAnswer {
  ok: boolean;
  value?: unknown;
  error?: { name: string; status?: number; code?: string; message: string };
  fingerprint: string | null;
  tokens: { access: string | null; refresh: string | null };
}

/** Loads the client module into the page as a module script and keeps it on the window. */
async function loadClient(app: AppPage): Promise<void> {
  await app.page.addScriptTag({ type: 'module', content: `import * as client from '${CLIENT_MODULE}'; window.__client = client;` });
  await app.page.waitForFunction(() => '__client' in window);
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

  describe('apiRequest crosses origins with the session headers', () => {
    let app: AppPage;
    let signedIn: { access_token: string; refresh_token: string };

    beforeAll(async () => {
      signedIn = journey.service.control.issueTokens('demo');
      app = await journey.open({
        storage: { tomiza_access_token: signedIn.access_token, tomiza_refresh_token: signedIn.refresh_token },
      });
      await loadClient(app);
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
