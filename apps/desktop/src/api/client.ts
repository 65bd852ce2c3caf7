// The web interface's only road to the chat service's REST API: base address, sign-in tokens,
// device fingerprint, request wrapping with one token renewal, the fall back to a service on
// this machine, protected media as blob addresses, saved accounts and share links.

import { ApiError, answeredByService, apiErrorFromAnswer, retryAfterMs } from './apiError';
import type { SessionTokens } from './records';
import {
  forgetSavedSession as forgetSavedSessionEntry,
  readSavedAccounts as readSavedAccountList,
  rememberSavedSession as rememberSavedSessionEntry,
  removeSavedAccount as removeSavedAccountEntry,
  saveAccount as saveAccountEntry,
  type SavedAccount,
} from './savedAccounts';
import { STORAGE_KEYS } from '../lib/storageKeys';
import { PAGES_MANIFEST_URL_KEY, buildShareLink as buildLink, type ShareLinkTarget } from './shareLink';
import { randomUuid } from './uuid';
import { MEDIA_TIME_LIMIT_MS, READ_TIME_LIMIT_MS, WRITE_TIME_LIMIT_MS, requestTimeLimit, withTimeLimit } from './timeLimits';
import { createPendingLogouts, type PendingLogout } from './pendingLogouts';

export { ApiError, answeredByService, isApiError } from './apiError';
export type { SavedAccount } from './savedAccounts';
export { MAX_SAVED_ACCOUNTS } from './savedAccounts';
export type { ShareLinkTarget } from './shareLink';
export { RequestTimeoutError } from './timeLimits';
export { STATIC_SITE_BASE } from './shareLink';

/** The development and self-hosted service on this machine. */
export const LOCAL_API_BASE = 'http://127.0.0.1:8080';

export const REFRESH_PATH = '/api/v1/auth/refresh';

export { STORAGE_KEYS };

const FINGERPRINT_PREFIX = 'tmz_fp_';

export interface StoredTokens {
  accessToken: string | null;
  refreshToken: string | null;
}

/** `apiRequest`'s shape, for code that is handed the function rather than the client. */
export type ApiRequest = <T = unknown>(
  path: string,
  init?: RequestInit,
  allowRefresh?: boolean,
) => Promise<T>;

/** What the client needs from the page; tests hand in fakes. */
export interface ClientEnvironment {
  storage(): Storage;
  fetch(input: string, init?: RequestInit): Promise<Response>;
  createObjectUrl(blob: Blob): string;
  revokeObjectUrl(url: string): void;
  randomUuid(): string;
}

// Looked up at call time so the page's own objects (and test doubles installed later) are used,
// and fetch is always called on the window rather than detached from it.
export const browserEnvironment: ClientEnvironment = {
  storage: () => globalThis.localStorage,
  // The service's answers (conversations, messages, media) never go to the web engine's disk
  // cache, where they would outlive a sign-out.
  fetch: (input, init) => globalThis.fetch(input, { ...init, cache: 'no-store' }),
  createObjectUrl: (blob) => URL.createObjectURL(blob),
  revokeObjectUrl: (url) => URL.revokeObjectURL(url),
  randomUuid,
};

function withoutOneTrailingSlash(text: string): string {
  return text.endsWith('/') ? text.slice(0, -1) : text;
}

function isFormBody(body: BodyInit | null | undefined): boolean {
  return typeof FormData !== 'undefined' && body instanceof FormData;
}

/** Renewals the service asked to wait for ("Retry-After") are tried this many more times. */
export const RENEWAL_RETRIES = 2;
/** The longest wait for a renewal's "Retry-After", and the wait when it names none. */
export const RENEWAL_RETRY_MAX_MS = 10_000;
export const RENEWAL_RETRY_DEFAULT_MS = 1_000;

/**
 * The service answered the renewal and turned the refresh token down, as opposed to being
 * unreachable, overloaded, out of time or broken: only that ends the session.
 */
function isRefusal(error: unknown): boolean {
  return error instanceof ApiError && error.status >= 400 && answeredByService(error.status);
}

/** A renewal the service asked to repeat later, and after how long. */
function retryWait(error: unknown): number | null {
  if (!(error instanceof ApiError) || error.status !== 429) return null;
  return Math.min(RENEWAL_RETRY_MAX_MS, error.retryAfterMs ?? RENEWAL_RETRY_DEFAULT_MS);
}

const pause = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

function isSessionTokens(value: unknown): value is SessionTokens {
  if (typeof value !== 'object' || value === null) return false;
  const answer = value as Record<string, unknown>;
  return (
    typeof answer.access_token === 'string' &&
    answer.access_token !== '' &&
    typeof answer.refresh_token === 'string' &&
    answer.refresh_token !== ''
  );
}

/**
 * Service paths are appended to the base as they are, so a base with a path prefix keeps it;
 * anything else is resolved like a link on the base.
 */
function resolveMediaAddress(base: string, address: string): URL {
  if (address.startsWith('/') && !address.startsWith('//')) return new URL(base + address);
  return new URL(address, `${base}/`);
}

/** An answer read whole: its status and body text (none for 204, which is not read). */
interface ReadAnswer {
  status: number;
  text: string;
  retryAfter: string | null;
}

async function parseAnswer<T>({ status, text, retryAfter }: ReadAnswer): Promise<T> {
  if (status === 204) return undefined as T;
  if (status < 200 || status > 299) throw apiErrorFromAnswer(status, text, retryAfterMs(retryAfter, Date.now()));
  return (text === '' ? undefined : JSON.parse(text)) as T;
}

export class ServiceApiClient {
  private readonly env: ClientEnvironment;
  private readonly mediaCache = new Map<string, string>();
  /** Renewals in flight, by the refresh token they spend, so concurrent 401s share one. */
  private readonly renewals = new Map<string, Promise<boolean>>();
  /** Each spent refresh token and the one its renewal stored, to tell a rotation from a switch. */
  private readonly renewedTo = new Map<string, string>();
  private readonly sessionEndedListeners = new Set<() => void>();
  /** Set when a renewal was refused, until the request that asked for it has told its listeners. */
  private sessionEnding = false;

  /** Sign-outs the service has not heard of, sent before anything else once it can be reached. */
  private readonly pendingLogouts;

  constructor(env: ClientEnvironment = browserEnvironment) {
    this.env = env;
    this.pendingLogouts = createPendingLogouts(
      () => this.env.storage(),
      (path, bearer, body) => {
        const init: RequestInit = { method: 'POST', body: body ? JSON.stringify(body) : undefined };
        return withTimeLimit(WRITE_TIME_LIMIT_MS, async (signal) => {
          const sent = await this.env.fetch(this.getApiBase() + path, { ...init, headers: this.composeHeaders(init, bearer), signal });
          return { status: sent.status, text: sent.status === 204 ? '' : await sent.text() };
        });
      },
    );
  }

  /** Keeps a sign-out that could not reach the service, to be sent before anything else later. */
  keepPendingLogout = (entry: PendingLogout): void => this.pendingLogouts.keep(entry);

  getApiBase = (): string =>
    withoutOneTrailingSlash(this.env.storage().getItem(STORAGE_KEYS.apiBase) ?? LOCAL_API_BASE);

  setApiBase = (address: string): void => {
    const base = withoutOneTrailingSlash(address.trim());
    if (base === '') this.env.storage().removeItem(STORAGE_KEYS.apiBase);
    else this.env.storage().setItem(STORAGE_KEYS.apiBase, base);
  };

  readTokens = (): StoredTokens => {
    const storage = this.env.storage();
    return {
      accessToken: storage.getItem(STORAGE_KEYS.accessToken),
      refreshToken: storage.getItem(STORAGE_KEYS.refreshToken),
    };
  };

  storeTokens = (accessToken: string, refreshToken: string): void => {
    const storage = this.env.storage();
    storage.setItem(STORAGE_KEYS.accessToken, accessToken);
    storage.setItem(STORAGE_KEYS.refreshToken, refreshToken);
  };

  clearTokens = (): void => {
    const storage = this.env.storage();
    storage.removeItem(STORAGE_KEYS.accessToken);
    storage.removeItem(STORAGE_KEYS.refreshToken);
    this.renewedTo.clear();
    this.clearMediaCache();
  };

  deviceFingerprint = (): string => {
    const storage = this.env.storage();
    const stored = storage.getItem(STORAGE_KEYS.deviceFingerprint);
    if (stored) return stored;
    const fingerprint = FINGERPRINT_PREFIX + this.env.randomUuid();
    storage.setItem(STORAGE_KEYS.deviceFingerprint, fingerprint);
    return fingerprint;
  };

  /**
   * Sends a request to the service and answers its parsed JSON, or nothing for an empty or
   * 204 answer. Fails with `ApiError` for a non-2xx answer, or with fetch's network error.
   */
  apiRequest = async <T = unknown>(
    path: string,
    init: RequestInit = {},
    allowRefresh = true,
  ): Promise<T> => {
    await this.pendingLogouts.flush();
    const tokens = this.readTokens();
    const request: RequestInit = { ...init, headers: this.composeHeaders(init, tokens.accessToken) };
    // The limit covers the answer's body too: an answer cut on its way may stop in the middle.
    const response = await withTimeLimit(
      requestTimeLimit(init),
      async (signal) => {
        const sent = await this.sendWithLocalFallback(path, { ...request, signal });
        return {
          status: sent.status,
          text: sent.status === 204 ? '' : await sent.text(),
          retryAfter: sent.status === 429 || sent.status === 503 ? sent.headers.get('Retry-After') : null,
        };
      },
      init.signal,
    );

    if (
      response.status === 401 &&
      allowRefresh &&
      tokens.refreshToken &&
      !path.includes('/auth/refresh') &&
      (await this.renewSession(tokens.refreshToken))
    ) {
      // Once only: whatever the repeated request gives reaches the caller.
      return this.apiRequest<T>(path, init, false);
    }
    const answer = parseAnswer<T>(response);
    if (this.sessionEnding) {
      this.sessionEnding = false;
      // Told once the refused request's caller has handled its failure while the place it was made
      // from still stands: a refused send puts its text back in the open conversation, where the
      // session's end keeps it as a draft, instead of finding the conversation already closed.
      void answer.then(
        () => setTimeout(() => this.tellSessionEnded(), 0),
        () => setTimeout(() => this.tellSessionEnded(), 0),
      );
    }
    return answer;
  };

  /**
   * The listener hears each time the service refused to renew the stored session and its tokens
   * were cleared: the session is over, whatever the user was doing.
   */
  onSessionEnded = (listener: () => void): (() => void) => {
    this.sessionEndedListeners.add(listener);
    return () => {
      this.sessionEndedListeners.delete(listener);
    };
  };

  /** Spends a refresh token for a new pair; never renews itself. */
  refreshSession = (refreshToken: string): Promise<SessionTokens> =>
    this.apiRequest<SessionTokens>(
      REFRESH_PATH,
      { method: 'POST', body: JSON.stringify({ refresh_token: refreshToken }) },
      false,
    );

  /** A blob address for a protected media address, made once per address and kept. */
  fetchMediaBlobUrl = async (address: string): Promise<string> => {
    if (address.startsWith('blob:') || address.startsWith('data:')) return address;
    const cached = this.mediaCache.get(address);
    if (cached !== undefined) return cached;
    const blobUrl = await this.fetchMediaOnce(address);
    this.mediaCache.set(address, blobUrl);
    return blobUrl;
  };

  /**
   * A blob address of its own for a protected media address, never kept in the cache: for media that
   * may be seen once, whose address the caller revokes when it is closed.
   */
  fetchMediaOnce = async (address: string): Promise<string> => {
    const base = this.getApiBase();
    const target = resolveMediaAddress(base, address);
    const headers: Record<string, string> = {};
    const { accessToken } = this.readTokens();
    // The bearer token belongs to the service alone; media elsewhere is fetched anonymously.
    if (accessToken && target.origin === new URL(`${base}/`).origin) {
      headers.Authorization = `Bearer ${accessToken}`;
    }
    const blob = await withTimeLimit(MEDIA_TIME_LIMIT_MS, async (signal) => {
      const response = await this.env.fetch(target.href, { method: 'GET', headers, signal });
      if (!response.ok) throw new ApiError(response.status, 'media_fetch_failed', 'Medya yüklenemedi.');
      return response.blob();
    });
    return this.env.createObjectUrl(blob);
  };

  clearMediaCache = (): void => {
    for (const blobUrl of this.mediaCache.values()) this.env.revokeObjectUrl(blobUrl);
    this.mediaCache.clear();
  };

  readSavedAccounts = (): SavedAccount[] => readSavedAccountList(this.env.storage());

  saveAccount = (account: SavedAccount): void => saveAccountEntry(this.env.storage(), account);

  removeSavedAccount = (userId: string): void => removeSavedAccountEntry(this.env.storage(), userId);

  rememberSavedSession = (account: SavedAccount): void => rememberSavedSessionEntry(this.env.storage(), account);

  forgetSavedSession = (userId: string): void => forgetSavedSessionEntry(this.env.storage(), userId);

  buildShareLink = (target: ShareLinkTarget): string =>
    buildLink(this.env.storage().getItem(PAGES_MANIFEST_URL_KEY), target);

  private composeHeaders(init: RequestInit, accessToken: string | null): Headers {
    // A copy: the caller's init may be reused for a repetition and must stay as it was given.
    const headers = new Headers(init.headers);
    if (accessToken && !headers.has('Authorization')) {
      headers.set('Authorization', `Bearer ${accessToken}`);
    }
    if (!headers.has('X-Device-Fingerprint')) {
      headers.set('X-Device-Fingerprint', this.deviceFingerprint());
    }
    const body = init.body;
    if (body !== undefined && body !== null && !isFormBody(body) && !headers.has('Content-Type')) {
      headers.set('Content-Type', 'application/json');
    }
    return headers;
  }

  /**
   * Sends to the configured base; when that cannot be reached and the service on this machine
   * answers its health probe, switches to it for good and sends there once more.
   */
  private async sendWithLocalFallback(path: string, request: RequestInit): Promise<Response> {
    const base = this.getApiBase();
    try {
      return await this.env.fetch(base + path, request);
    } catch (firstFailure) {
      if (base === LOCAL_API_BASE || !(await this.localServiceAnswers())) throw firstFailure;
      this.setApiBase(LOCAL_API_BASE);
      try {
        return await this.env.fetch(LOCAL_API_BASE + path, request);
      } catch {
        throw firstFailure;
      }
    }
  }

  private async localServiceAnswers(): Promise<boolean> {
    try {
      const probe = await withTimeLimit(READ_TIME_LIMIT_MS, (signal) =>
        this.env.fetch(`${LOCAL_API_BASE}/healthz`, { method: 'GET', signal }),
      );
      return probe.ok;
    } catch {
      return false;
    }
  }

  /**
   * Answers whether the request may be repeated with the stored tokens. Concurrent callers
   * holding the same refresh token share one renewal; a caller whose token was already
   * replaced by a finished renewal repeats at once. Tokens of another sign-in or account
   * switch are not the caller's session: its request is not repeated as someone else.
   */
  private renewSession(spentRefreshToken: string): Promise<boolean> {
    const stored = this.readTokens().refreshToken;
    if (stored !== spentRefreshToken) {
      return Promise.resolve(stored !== null && this.renewedFrom(spentRefreshToken, stored));
    }
    let renewal = this.renewals.get(spentRefreshToken);
    if (renewal === undefined) {
      renewal = this.renewOnce(spentRefreshToken).finally(() =>
        this.renewals.delete(spentRefreshToken),
      );
      this.renewals.set(spentRefreshToken, renewal);
    }
    return renewal;
  }

  private async renewOnce(refreshToken: string): Promise<boolean> {
    let answer: unknown;
    for (let retries = RENEWAL_RETRIES; ; retries -= 1) {
      try {
        answer = await this.refreshSession(refreshToken);
        break;
      } catch (error) {
        const wait = retryWait(error);
        if (wait !== null && retries > 0) {
          await pause(wait);
          // Signed out or switched meanwhile: that token is no longer ours to renew.
          if (this.readTokens().refreshToken !== refreshToken) return false;
          continue;
        }
        // Only a refusal ends the session; an unreachable, busy or failing service leaves it for
        // the next attempt. Tokens stored meanwhile (a new sign-in, a switch) are not ours to clear.
        if (isRefusal(error) && this.readTokens().refreshToken === refreshToken) {
          this.clearTokens();
          this.sessionEnding = true;
        }
        return false;
      }
    }
    // A sign-out or account switch during the renewal wins over its late answer.
    if (!isSessionTokens(answer) || this.readTokens().refreshToken !== refreshToken) return false;
    this.storeTokens(answer.access_token, answer.refresh_token);
    this.renewedTo.set(refreshToken, answer.refresh_token);
    return true;
  }

  private tellSessionEnded(): void {
    for (const listener of [...this.sessionEndedListeners]) {
      try {
        listener();
      } catch {
        // One listener's failure is its own; the others still hear it.
      }
    }
  }

  /** Whether renewals since `spent` (one or several in a row) led to `current`. */
  private renewedFrom(spent: string, current: string): boolean {
    const visited = new Set<string>();
    for (let token = this.renewedTo.get(spent); token !== undefined; token = this.renewedTo.get(token)) {
      if (token === current) return true;
      if (visited.has(token)) return false;
      visited.add(token);
    }
    return false;
  }
}

/** The page's one client. */
export const serviceApiClient = new ServiceApiClient();

export const {
  getApiBase,
  setApiBase,
  readTokens,
  storeTokens,
  clearTokens,
  deviceFingerprint,
  apiRequest,
  refreshSession,
  onSessionEnded,
  keepPendingLogout,
  fetchMediaBlobUrl,
  fetchMediaOnce,
  clearMediaCache,
  readSavedAccounts,
  saveAccount,
  removeSavedAccount,
  rememberSavedSession,
  forgetSavedSession,
  buildShareLink,
} = serviceApiClient;
