import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { checkForUpdates, readStagedUpdate, type StagedUpdate, type UpdateEnvironment } from './checkForUpdates';

const LOCAL = 'http://127.0.0.1:8080';
const REMOTE = 'https://chat.example';
const OFFERED = 'https://fallback.example';
const SITE = 'https://downloads.example';
const STATIC = `${SITE}/tomiza-manifest.json`;
const NOW = 1_700_000_000_000;

type Route = { status?: number; body: unknown } | 'down' | 'hang';

/** A fetch that answers by address (the "?t=" query ignored) and records every request. */
function installFakeNetwork(routes: Record<string, Route>) {
  const requests: { url: string; init?: RequestInit }[] = [];
  vi.stubGlobal('fetch', (url: string, init?: RequestInit) => {
    requests.push({ url, init });
    const route = routes[url.split('?')[0]] ?? 'down';
    if (route === 'down') return Promise.reject(new TypeError('Failed to fetch'));
    if (route === 'hang') {
      return new Promise((_resolve, reject) => {
        init?.signal?.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')));
      });
    }
    const text = typeof route.body === 'string' ? route.body : JSON.stringify(route.body);
    return Promise.resolve(new Response(text, { status: route.status ?? 200 }));
  });
  return requests;
}

const healthy: Route = { body: { status: 'ok' } };

interface FakeHost {
  running?: string | null;
  pending?: StagedUpdate | null;
  pendingAfterStaging?: StagedUpdate | null;
  rejects?: 'metadata' | 'pending' | 'stage';
}

function environment(base: string, host: FakeHost = {}, configuredManifest: string | null = null) {
  let apiBase = base;
  let staged = false;
  const stageRequests: unknown[] = [];
  const env: UpdateEnvironment = {
    localBase: LOCAL,
    siteBase: SITE,
    getApiBase: () => apiBase,
    setApiBase: (next) => {
      apiBase = next.trim().replace(/\/$/, '');
    },
    configuredManifestUrl: () => configuredManifest,
    getAppMetadata: async () => {
      if (host.rejects === 'metadata') throw 'metadata refused';
      return host.running === undefined || host.running === null ? null : { version: host.running };
    },
    getPendingUpdate: async () => {
      if (host.rejects === 'pending') throw 'pending refused';
      return staged && host.pendingAfterStaging !== undefined ? host.pendingAfterStaging : (host.pending ?? null);
    },
    stageBackgroundUpdate: async (request) => {
      if (host.rejects === 'stage') throw 'stage refused';
      stageRequests.push(request);
      staged = true;
    },
    now: () => NOW,
  };
  return { env, stageRequests, apiBase: () => apiBase };
}

beforeEach(() => {
  vi.unstubAllGlobals();
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('checkForUpdates: choosing the service', () => {
  it.each([
    ['local healthy wins over a healthy configured remote', REMOTE, { [`${LOCAL}/healthz`]: healthy, [`${REMOTE}/healthz`]: healthy }, true, LOCAL],
    ['configured remote healthy, local down: base stays', REMOTE, { [`${REMOTE}/healthz`]: healthy }, true, REMOTE],
    ['both down, manifest offers a healthy service', REMOTE, { [STATIC]: { body: { latest_version: '0.0.1', api_url: `${OFFERED}/` } }, [`${OFFERED}/healthz`]: healthy }, true, OFFERED],
    ['both down, a manifest that only names a service still offers it', REMOTE, { [STATIC]: { body: { api_url: OFFERED } }, [`${OFFERED}/healthz`]: healthy }, true, OFFERED],
    ['both down, offered service down too', REMOTE, { [STATIC]: { body: { latest_version: '0.0.1', api_url: OFFERED } } }, false, REMOTE],
    ['health answer other than ok counts as down', REMOTE, { [`${LOCAL}/healthz`]: { body: { status: 'degraded' } }, [`${REMOTE}/healthz`]: { status: 503, body: { status: 'ok' } } }, false, REMOTE],
    ['local default as base is probed once, not twice', LOCAL, { [`${LOCAL}/healthz`]: healthy }, true, LOCAL],
  ])('%s', async (_name, base, routes, connected, finalBase) => {
    const requests = installFakeNetwork(routes as Record<string, Route>);
    const { env, apiBase } = environment(base);
    const result = await checkForUpdates(env);
    expect(result.connected).toBe(connected);
    expect(apiBase()).toBe(finalBase);
    const serviceManifestReads = requests.filter((r) => r.url.includes('/api/v1/meta/update-manifest'));
    expect(serviceManifestReads.map((r) => r.url)).toEqual(
      connected ? [`${finalBase}/api/v1/meta/update-manifest?t=${NOW}`] : [],
    );
    if (base === LOCAL) expect(requests.filter((r) => r.url === `${LOCAL}/healthz`)).toHaveLength(1);
  });

  it('sends discovery requests without service headers and past the cache', async () => {
    const requests = installFakeNetwork({ [`${LOCAL}/healthz`]: healthy });
    await checkForUpdates(environment(LOCAL).env);
    for (const request of requests) {
      expect(request.init?.cache).toBe('no-store');
      expect(request.init?.headers).toBeUndefined();
    }
    expect(requests.map((r) => r.url)).toContain(`${STATIC}?t=${NOW}`);
  });

  it('reads a configured .json manifest at that very address', async () => {
    const requests = installFakeNetwork({});
    await checkForUpdates(environment(LOCAL, {}, ' https://pages.example/beta.json ').env);
    expect(requests.map((r) => r.url)).toContain(`https://pages.example/beta.json?t=${NOW}`);
  });

  it('gives up on services that never answer within their time-outs', async () => {
    vi.useFakeTimers();
    installFakeNetwork({ [`${LOCAL}/healthz`]: 'hang', [`${REMOTE}/healthz`]: 'hang', [STATIC]: 'hang' });
    const check = checkForUpdates(environment(REMOTE).env);
    await vi.advanceTimersByTimeAsync(1_499);
    let settled = false;
    void check.then(() => (settled = true));
    await Promise.resolve();
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    await expect(check).resolves.toEqual({ connected: false, stagedUpdate: null, remoteNewerVersion: null });
  });
});

describe('checkForUpdates: releases and staging', () => {
  const pending = (version: string): StagedUpdate => ({ version, installer_path: '/x', announcement: 'Hazır' });

  it('stages the static release, resolving its relative installer next to the manifest', async () => {
    installFakeNetwork({
      [`${LOCAL}/healthz`]: healthy,
      [STATIC]: { body: { latest_version: '0.3.2', download_url: 'Tomiza-0.3.2.exe', announcement: 'Yeni!' } },
      [`${LOCAL}/api/v1/meta/update-manifest`]: { body: { latest_version: '0.4.0', download_url: '/d.exe' } },
    });
    const { env, stageRequests } = environment(LOCAL, { running: '0.3.0' });
    const result = await checkForUpdates(env);
    expect(stageRequests).toEqual([{ version: '0.3.2', downloadUrl: `${SITE}/Tomiza-0.3.2.exe`, announcement: 'Yeni!' }]);
    expect(result.remoteNewerVersion).toBe('0.3.2');
  });

  it('falls to the service release when the static one is not newer', async () => {
    installFakeNetwork({
      [`${REMOTE}/healthz`]: healthy,
      [STATIC]: { body: { latest_version: 'v0.3.0' } },
      [`${REMOTE}/api/v1/meta/update-manifest`]: { body: { latest_version: '0.3.1', download_url: 'downloads/setup.exe' } },
    });
    const { env, stageRequests } = environment(REMOTE, { running: '0.3.0' });
    const result = await checkForUpdates(env);
    expect(stageRequests).toEqual([
      { version: '0.3.1', downloadUrl: `${REMOTE}/downloads/setup.exe`, announcement: 'Yeni Tomiza güncellemesi hazır!' },
    ]);
    expect(result.remoteNewerVersion).toBe('0.3.1');
  });

  it.each([
    ['an absolute plain http installer of the static release', { download_url: 'http://downloads.example/setup.exe' }, null, null],
    ['a relative installer of the local service, over plain http', null, { download_url: 'downloads/setup.exe' }, null],
    [
      'a plain http static installer, with the service offering HTTPS',
      { download_url: 'http://downloads.example/setup.exe' },
      { download_url: 'https://cdn.example/setup.exe' },
      'https://cdn.example/setup.exe',
    ],
  ])('stages only an HTTPS installer: %s', async (_name, fromStatic, fromService, staged) => {
    installFakeNetwork({
      [`${LOCAL}/healthz`]: healthy,
      [STATIC]: { body: fromStatic ? { latest_version: '0.3.2', ...fromStatic } : { latest_version: '0.3.0' } },
      [`${LOCAL}/api/v1/meta/update-manifest`]: { body: fromService ? { latest_version: '0.3.1', ...fromService } : {} },
    });
    const { env, stageRequests } = environment(LOCAL, { running: '0.3.0' });
    const result = await checkForUpdates(env);
    expect(stageRequests.map((request) => (request as { downloadUrl: string }).downloadUrl)).toEqual(staged ? [staged] : []);
    expect(result.remoteNewerVersion).toBe(staged ? '0.3.1' : null);
  });

  it('reports a newer static release even with no service reachable, in a browser', async () => {
    installFakeNetwork({ [STATIC]: { body: { latest_version: '0.2.0' } } });
    const { env, stageRequests } = environment(REMOTE);
    const result = await checkForUpdates(env);
    expect(result).toEqual({ connected: false, stagedUpdate: null, remoteNewerVersion: '0.2.0' });
    expect(stageRequests).toEqual([{ version: '0.2.0', downloadUrl: `${SITE}/setup.exe`, announcement: 'Yeni Tomiza güncellemesi hazır!' }]);
  });

  it.each([
    ['an older pending record is ignored', { running: '0.3.0', pending: pending('0.3.0') }, null],
    ['a newer pending record is the staged update', { running: '0.3.0', pending: pending('0.3.1') }, pending('0.3.1')],
    ['a record that appears after staging is taken', { running: '0.3.0', pendingAfterStaging: pending('0.3.2') }, pending('0.3.2')],
  ])('%s', async (_name, host, expected) => {
    installFakeNetwork({ [`${LOCAL}/healthz`]: healthy, [STATIC]: { body: { latest_version: '0.3.2' } } });
    const result = await checkForUpdates(environment(LOCAL, host).env);
    expect(result.stagedUpdate).toEqual(expected);
  });

  it.each(['metadata', 'pending', 'stage'] as const)('rejects when the host refuses %s', async (rejects) => {
    installFakeNetwork({ [`${LOCAL}/healthz`]: healthy, [STATIC]: { body: { latest_version: '9.0.0' } } });
    await expect(checkForUpdates(environment(LOCAL, { running: '0.3.0', rejects }).env)).rejects.toBeDefined();
  });

  it('stages nothing when no manifest is newer', async () => {
    installFakeNetwork({ [`${LOCAL}/healthz`]: healthy, [STATIC]: { body: 'not json{' } });
    const { env, stageRequests } = environment(LOCAL, { running: '0.3.0' });
    expect(await checkForUpdates(env)).toEqual({ connected: true, stagedUpdate: null, remoteNewerVersion: null });
    expect(stageRequests).toEqual([]);
  });
});

describe('readStagedUpdate', () => {
  const record = (version: string): StagedUpdate => ({ version, installer_path: '/x', announcement: '' });
  it.each([
    ['a newer record', '0.3.0', record('0.3.1'), record('0.3.1')],
    ['a record of the running version', '0.3.0', record('0.3.0'), null],
    ['no record', '0.3.0', null, null],
    ['a record newer than a browser without a host version', null, record('0.2.0'), record('0.2.0')],
  ])('answers %s from the host alone, asking no network', async (_name, running, pending, expected) => {
    const fetch = vi.fn();
    vi.stubGlobal('fetch', fetch);
    const answer = await readStagedUpdate({
      getAppMetadata: async () => (running ? { version: running } : null),
      getPendingUpdate: async () => pending,
    });
    expect(answer).toEqual(expected);
    expect(fetch).not.toHaveBeenCalled();
  });
});
