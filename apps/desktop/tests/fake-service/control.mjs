// @ts-check
import { ServiceError } from './errors.mjs';
import { createRouter } from './router.mjs';
import { addConversation, addFriendship, addMessage, addServer, addUser, resolveUser, seedDemo } from './seed.mjs';
import { seedLarge } from './seedShell.mjs';
import { addRichConversation } from './seedConversations.mjs';
import { createState, userRecord } from './state.mjs';
import { totpCode } from './totp.mjs';
import { patchMythicVault } from './marketVault.mjs';

/**
 * The test-facing controls, callable in process (tests that start the service themselves) and over
 * HTTP under /__control/ (a service started by another process).
 * @param {object} deps
 * @param {import('./state.mjs').State} deps.state
 * @param {import('./tokens.mjs').TokenStore} deps.tokens
 * @param {import('./gateway.mjs').Gateway} deps.gateway
 * @param {import('./faults.mjs').Faults} deps.faults
 * @param {import('./pathStall.mjs').PathStall} deps.pathStall
 * @param {import('./app.mjs').LogEntry[]} deps.requestLog
 * @param {{ accessTtlMs: number, seed?: 'demo' | 'large' }} deps.config
 */
export function createControl({ state, tokens, gateway, faults, pathStall, requestLog, config }) {
  const initialAccessTtlMs = config.accessTtlMs;
  /** @param {string} ref */
  const user = (ref) => {
    try {
      return resolveUser(state, ref);
    } catch {
      throw new ServiceError(404, 'not_found', `unknown user ${ref}`);
    }
  };

  return {
    /**
     * Back to a fresh world: demo data (or nothing), no sockets, no faults, an empty log, the first token
     * lifetime. The seed stays what the service started with unless another is named.
     * @param {{ empty?: boolean, seed?: 'demo' | 'large' }} [options]
     */
    reset(options = {}) {
      pathStall.release();
      gateway.reset();
      Object.assign(state, createState());
      if (options.seed) config.seed = options.seed;
      if (!options.empty) {
        seedDemo(state);
        if (config.seed === 'large') seedLarge(state);
      }
      faults.clear();
      requestLog.length = 0;
      config.accessTtlMs = initialAccessTtlMs;
    },

    /**
     * Adds records on top of what is there; names stand for users everywhere.
     * @param {{ users?: import('./seed.mjs').UserSpec[], friendships?: { from: string, to: string, status?: 'pending' | 'accepted' }[], conversations?: { kind?: 'dm' | 'group_dm' | 'saved', title?: string, members: string[] }[], messages?: { conversation_id: string, sender: string, content: string }[], servers?: { name: string, owner: string, members?: string[], is_public?: boolean, channels?: { name: string, kind: 'text' | 'voice' }[] }[], richConversations?: { members: [string, string], count: number }[] }} data
     */
    seed(data) {
      const created = { users: /** @type {string[]} */ ([]), friendships: /** @type {string[]} */ ([]), conversations: /** @type {string[]} */ ([]), messages: /** @type {string[]} */ ([]), servers: /** @type {string[]} */ ([]) };
      for (const spec of data.users ?? []) created.users.push(addUser(state, spec).id);
      for (const f of data.friendships ?? []) created.friendships.push(addFriendship(state, f.from, f.to, f.status ?? 'accepted'));
      for (const c of data.conversations ?? []) created.conversations.push(addConversation(state, { kind: c.kind ?? 'dm', title: c.title ?? null, members: c.members }).id);
      for (const m of data.messages ?? []) created.messages.push(addMessage(state, m).id);
      for (const s of data.servers ?? []) created.servers.push(addServer(state, s).id);
      for (const r of data.richConversations ?? []) created.conversations.push(addRichConversation(state, r).id);
      return created;
    },

    users() {
      return [...state.users.values()].map((u) => ({ ...userRecord(u), presence: u.presence, twofa_method: u.twofa.method }));
    },

    /**
     * Signs a user in without a password, as if from a device; journeys put the pair into storage.
     * @param {string} ref user id or name
     */
    issueTokens(ref) {
      const target = user(ref);
      const { access_token, refresh_token } = tokens.openSession(target.id, { device_name: 'Test', platform: 'test' });
      return { access_token, refresh_token, user: userRecord(target) };
    },

    /** @param {string} [ref] everyone's when absent */
    expireTokens(ref) {
      return { expired: tokens.expireAccess(ref === undefined ? undefined : user(ref).id) };
    },

    /**
     * A fresh pair for the user's newest session, as another device of the same session would get; the
     * client's stored refresh token is spent from then on.
     * @param {string} ref
     */
    rotateTokens(ref) {
      const session = tokens.liveSessions(user(ref).id)[0];
      if (!session) throw new ServiceError(404, 'not_found', 'no live session');
      return tokens.reissue(session.id);
    },

    /** @param {number} ms lifetime of access tokens issued from now on */
    setAccessTtl(ms) {
      if (!Number.isFinite(ms) || ms <= 0) throw new ServiceError(400, 'validation_error', 'access_ttl_ms must be positive');
      config.accessTtlMs = ms;
    },

    /**
     * Any gateway object with a `type`: tests also push shapes the interface must refuse, so the
     * event is sent as given, unchecked.
     * @param {string} ref @param {{ type: string }} event
     */
    push(ref, event) {
      return { delivered: gateway.pushToUser(user(ref).id, /** @type {any} */ (event)) };
    },

    /** @param {{ user?: string, mode?: 'terminate' | 'close', code?: number }} [filter] */
    drop(filter = {}) {
      return { dropped: gateway.drop({ userId: filter.user === undefined ? undefined : user(filter.user).id, mode: filter.mode, code: filter.code }) };
    },

    /** @param {{ user?: string }} [filter] half-opens the sockets open now: they swallow every frame both ways */
    stall(filter = {}) {
      return { stalled: gateway.stall({ userId: filter.user === undefined ? undefined : user(filter.user).id }) };
    },

    /** The whole path goes silent: open sockets swallow everything, new requests and handshakes hang. */
    stallPath() {
      return { stalled: pathStall.stall() };
    },

    /** New connections get through again; the ones held during the stall stay dead. */
    restorePath() {
      pathStall.restore();
    },

    /** Whether the path is stalled, and how many requests and handshakes it holds unanswered. */
    path: () => ({ stalled: pathStall.stalled, ...pathStall.counts() }),

    clients: () => gateway.clients(),

    /** @param {{ since?: number, user?: string }} [filter] frames clients sent, optionally newer than a time */
    frames(filter = {}) {
      const userId = filter.user === undefined ? undefined : user(filter.user).id;
      return gateway.frames.filter((f) => (filter.since === undefined || f.at >= filter.since) && (userId === undefined || f.user_id === userId));
    },

    /** @param {import('./faults.mjs').FaultRule} rule */
    addFault: (rule) => ({ id: faults.add(rule) }),
    /** @param {number} id */
    removeFault: (id) => faults.remove(id),
    clearFaults: () => faults.clear(),
    faults: () => faults.list(),

    /** @param {{ method?: string, path?: string, prefix?: string }} [filter] */
    requests(filter = {}) {
      return requestLog.filter(
        (e) =>
          (!filter.method || e.method === filter.method.toUpperCase()) &&
          (!filter.path || e.path === filter.path) &&
          (!filter.prefix || e.path.startsWith(filter.prefix)),
      );
    },
    clearRequests() {
      requestLog.length = 0;
    },

    /** @param {{ to?: string, kind?: string }} [filter] mail and SMS the service sent, newest last */
    outbox(filter = {}) {
      return state.outbox.filter(
        (m) => (!filter.to || m.to.toLowerCase() === filter.to.toLowerCase()) && (!filter.kind || m.kind === filter.kind),
      );
    },

    /** The code an authenticator app shows now for a user with time-based two-factor. @param {string} ref */
    totp(ref) {
      const target = user(ref);
      const secret = target.twofa.secret || target.twofa.pending_secret;
      if (!secret) throw new ServiceError(404, 'not_found', 'no authenticator secret');
      return { code: totpCode(secret) };
    },

    /**
     * @param {{ service?: { latest_version: string, download_url: string, announcement: string } | null, static?: { latest_version: string, download_url: string, announcement: string, api_url?: string } | null }} manifests
     */
    setManifests(manifests) {
      if (manifests.service !== undefined) state.updateManifest = manifests.service;
      if (manifests.static !== undefined) state.staticManifest = manifests.static;
    },

    /** @param {string} serverId @param {string | null} notice suspends the server, or lifts it with null */
    suspendServer(serverId, notice) {
      const server = state.servers.get(serverId);
      if (!server) throw new ServiceError(404, 'not_found', `unknown server ${serverId}`);
      server.suspended_notice = notice;
    },

    /** @param {Partial<Omit<import('./marketVault.mjs').MythicVault, 'item_id'>>} patch opens, closes or sells out the vault */
    setMarketVault(patch) {
      return patchMythicVault(state, patch);
    },

    /** Read access to the world for assertions that the wire does not show. */
    state,
  };
}

/** @typedef {ReturnType<typeof createControl>} Control */

/**
 * The same controls over HTTP. Bodies and answers are JSON with snake_case keys.
 * @param {Control} control
 */
export function createControlRouter(control) {
  const r = createRouter();
  const body = (/** @type {any} */ ctx) => ctx.body ?? {};
  r.post('/__control/reset', (ctx) => control.reset({ empty: body(ctx).empty === true, seed: body(ctx).seed === 'large' || body(ctx).seed === 'demo' ? body(ctx).seed : undefined }));
  r.post('/__control/seed', (ctx) => control.seed(body(ctx)));
  r.get('/__control/users', () => control.users());
  r.post('/__control/tokens/issue', (ctx) => control.issueTokens(body(ctx).user));
  r.post('/__control/tokens/expire', (ctx) => control.expireTokens(body(ctx).user));
  r.post('/__control/tokens/rotate', (ctx) => control.rotateTokens(body(ctx).user));
  r.put('/__control/config', (ctx) => {
    if (body(ctx).access_ttl_ms !== undefined) control.setAccessTtl(Number(body(ctx).access_ttl_ms));
  });
  r.post('/__control/gateway/push', (ctx) => control.push(body(ctx).user, body(ctx).event));
  r.post('/__control/gateway/drop', (ctx) => control.drop(body(ctx)));
  r.post('/__control/gateway/stall', (ctx) => control.stall(body(ctx)));
  r.post('/__control/path/stall', () => control.stallPath());
  r.post('/__control/path/restore', () => control.restorePath());
  r.get('/__control/path', () => control.path());
  r.get('/__control/gateway/clients', () => control.clients());
  r.get('/__control/gateway/frames', (ctx) => {
    const since = ctx.query.get('since');
    return control.frames({ since: since === null ? undefined : Number(since), user: ctx.query.get('user') ?? undefined });
  });
  r.post('/__control/faults', (ctx) => control.addFault(body(ctx)));
  r.get('/__control/faults', () => control.faults());
  r.delete('/__control/faults', () => control.clearFaults());
  r.delete('/__control/faults/:id', (ctx) => control.removeFault(Number(ctx.params.id)));
  r.get('/__control/requests', (ctx) =>
    control.requests({ method: ctx.query.get('method') ?? undefined, path: ctx.query.get('path') ?? undefined, prefix: ctx.query.get('prefix') ?? undefined }),
  );
  r.delete('/__control/requests', () => control.clearRequests());
  r.get('/__control/outbox', (ctx) => control.outbox({ to: ctx.query.get('to') ?? undefined, kind: ctx.query.get('kind') ?? undefined }));
  r.get('/__control/users/:user/totp', (ctx) => control.totp(ctx.params.user));
  r.put('/__control/manifests', (ctx) => control.setManifests(body(ctx)));
  r.put('/__control/market/vault', (ctx) => control.setMarketVault(body(ctx)));
  r.put('/__control/servers/:serverId/suspension', (ctx) => control.suspendServer(ctx.params.serverId, body(ctx).notice ?? null));
  return r;
}
