// Sign-outs the service could not hear of. Signing out goes on locally whatever the service says,
// but a session it never heard end stays valid there: its refresh token, read back from the
// profile, would renew it. Such a sign-out is kept and sent when the service can be reached again,
// before any other request, and forgotten once the service has answered it.

import { STORAGE_KEYS } from '../lib/storageKeys';
import { answeredByService as answered } from './apiError';

export const LOGOUT_PATH = '/api/v1/auth/logout';
/** Sign-outs kept at most; the oldest goes first. */
const MAX_PENDING = 5;

export interface PendingLogout {
  accessToken: string;
  refreshToken: string | null;
}

/** One request as the flush sends it: the status the service answered, and the body text. */
export type RawPost = (path: string, bearer: string | null, body: object | null) => Promise<{ status: number; text: string }>;

function readPending(storage: Storage): PendingLogout[] {
  try {
    const parsed: unknown = JSON.parse(storage.getItem(STORAGE_KEYS.pendingLogouts) ?? '[]');
    if (!Array.isArray(parsed)) return [];
    return parsed.filter(
      (entry): entry is PendingLogout =>
        typeof entry === 'object' &&
        entry !== null &&
        typeof entry.accessToken === 'string' &&
        entry.accessToken !== '' &&
        (entry.refreshToken === null || typeof entry.refreshToken === 'string'),
    );
  } catch {
    return [];
  }
}

function writePending(storage: Storage, pending: PendingLogout[]): void {
  if (pending.length === 0) storage.removeItem(STORAGE_KEYS.pendingLogouts);
  else storage.setItem(STORAGE_KEYS.pendingLogouts, JSON.stringify(pending.slice(-MAX_PENDING)));
}

export function createPendingLogouts(storage: () => Storage, post: RawPost) {
  let flushing: Promise<void> | null = null;

  /** Ends one session at the service; answers whether the service answered (false: try later). */
  async function logOut({ accessToken, refreshToken }: PendingLogout): Promise<boolean> {
    let answer = await post(LOGOUT_PATH, accessToken, null);
    if (answer.status === 401 && refreshToken) {
      // The access token expired meanwhile; the refresh token still holds the session.
      const renewal = await post('/api/v1/auth/refresh', null, { refresh_token: refreshToken });
      if (renewal.status < 200 || renewal.status > 299) return answered(renewal.status);
      const renewed = JSON.parse(renewal.text) as { access_token?: unknown };
      if (typeof renewed.access_token !== 'string') return true;
      answer = await post(LOGOUT_PATH, renewed.access_token, null);
    }
    return answered(answer.status);
  }

  async function sendAll(): Promise<void> {
    for (const entry of readPending(storage())) {
      let done: boolean;
      try {
        done = await logOut(entry);
      } catch {
        done = false;
      }
      // Still out of reach: the rest waits too, in order.
      if (!done) return;
      writePending(storage(), readPending(storage()).filter((other) => other.accessToken !== entry.accessToken));
    }
  }

  return {
    /** Keeps a sign-out the service did not hear of, to send later. */
    keep(entry: PendingLogout): void {
      writePending(storage(), [...readPending(storage()).filter((other) => other.accessToken !== entry.accessToken), entry]);
    },

    /** Sends what is kept, once at a time; resolves when done or when the service is still out of reach. */
    flush(): Promise<void> {
      if (flushing) return flushing;
      if (readPending(storage()).length === 0) return Promise.resolve();
      flushing = sendAll().finally(() => {
        flushing = null;
      });
      return flushing;
    },
  };
}
