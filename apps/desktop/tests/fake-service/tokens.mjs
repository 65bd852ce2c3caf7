// @ts-check
import { randomBytes } from 'node:crypto';
import { nextId, nowIso } from './state.mjs';

/** @typedef {import('./state.mjs').State} State */

/** Default access-token lifetime; tests shorten it through the control API. */
export const DEFAULT_ACCESS_TTL_MS = 15 * 60 * 1000;

const token = (/** @type {string} */ prefix) => `${prefix}_${randomBytes(18).toString('base64url')}`;

/**
 * Token book-keeping for one service instance.
 * @param {State} state
 * @param {{ accessTtlMs: number }} config read at every issue, so a changed lifetime applies to new tokens
 */
export function createTokenStore(state, config) {
  /** @param {string} sessionId @param {string} userId */
  function issueAccess(sessionId, userId) {
    const access = token('at');
    state.accessTokens.set(access, { session_id: sessionId, user_id: userId, expires_at: Date.now() + config.accessTtlMs });
    return access;
  }

  return {
    /**
     * Opens a session for a signed-in device and answers its first token pair.
     * @param {string} userId
     * @param {{ device_name?: unknown, platform?: unknown }} device
     */
    openSession(userId, device = {}) {
      const id = nextId(state, 'ses');
      const refresh = token('rt');
      state.sessions.set(id, {
        id,
        user_id: userId,
        device_name: typeof device.device_name === 'string' ? device.device_name : 'Bilinmeyen cihaz',
        platform: typeof device.platform === 'string' ? device.platform : 'unknown',
        created_at: nowIso(),
        refresh_token: refresh,
        revoked: false,
      });
      state.refreshTokens.set(refresh, id);
      return { access_token: issueAccess(id, userId), refresh_token: refresh, session_id: id };
    },

    /**
     * The session behind a bearer token, or why there is none.
     * @param {string | undefined} access
     * @returns {{ ok: true, userId: string, sessionId: string } | { ok: false, reason: 'missing' | 'unknown' | 'expired' | 'revoked' }}
     */
    authenticate(access) {
      if (!access) return { ok: false, reason: 'missing' };
      const entry = state.accessTokens.get(access);
      if (!entry) return { ok: false, reason: 'unknown' };
      const session = state.sessions.get(entry.session_id);
      if (!session || session.revoked) return { ok: false, reason: 'revoked' };
      if (entry.expires_at <= Date.now()) return { ok: false, reason: 'expired' };
      return { ok: true, userId: entry.user_id, sessionId: entry.session_id };
    },

    /**
     * Rotates a refresh token: the presented one must be its session's current one and is spent by this
     * call. A spent token presented again means two parties hold it (a leak, or a client that refreshed
     * twice at once), so the whole session is revoked, as careful services do.
     * @param {string} refresh
     * @returns {{ ok: true, access_token: string, refresh_token: string, userId: string } | { ok: false, reason: 'unknown' | 'reused' | 'revoked' }}
     */
    rotate(refresh) {
      const sessionId = state.refreshTokens.get(refresh);
      const session = sessionId ? state.sessions.get(sessionId) : undefined;
      if (!session) return { ok: false, reason: 'unknown' };
      if (session.revoked) return { ok: false, reason: 'revoked' };
      if (session.refresh_token !== refresh) {
        this.revokeSession(session.id);
        return { ok: false, reason: 'reused' };
      }
      return { ok: true, ...this.reissue(session.id), userId: session.user_id };
    },

    /**
     * New pair for a live session; its previous refresh token stops working.
     * @param {string} sessionId
     */
    reissue(sessionId) {
      const session = state.sessions.get(sessionId);
      if (!session || session.revoked) throw new Error(`no live session ${sessionId}`);
      const refresh = token('rt');
      session.refresh_token = refresh;
      state.refreshTokens.set(refresh, session.id);
      return { access_token: issueAccess(session.id, session.user_id), refresh_token: refresh };
    },

    /** @param {string} sessionId */
    revokeSession(sessionId) {
      const session = state.sessions.get(sessionId);
      if (session) session.revoked = true;
    },

    /**
     * Makes live access tokens expire now, all of them or one user's; refresh tokens stay valid.
     * @param {string} [userId]
     */
    expireAccess(userId) {
      let expired = 0;
      for (const entry of state.accessTokens.values()) {
        if ((userId === undefined || entry.user_id === userId) && entry.expires_at > Date.now()) {
          entry.expires_at = Date.now() - 1;
          expired += 1;
        }
      }
      return expired;
    },

    /** @param {string} userId live sessions of a user, newest first */
    liveSessions(userId) {
      return [...state.sessions.values()].filter((s) => s.user_id === userId && !s.revoked).reverse();
    },
  };
}

/** @typedef {ReturnType<typeof createTokenStore>} TokenStore */
