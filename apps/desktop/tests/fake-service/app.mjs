// @ts-check
import { setTimeout as sleep } from 'node:timers/promises';
import { parseBody, readRawBody } from './body.mjs';
import { corsHeaders, isAllowedOrigin, preflightHeaders } from './cors.mjs';
import { ServiceError } from './errors.mjs';
import { Reply } from './router.mjs';

/** The log keeps the newest entries only, so a long development session does not grow without end. */
const MAX_LOG_ENTRIES = 5000;

/**
 * @typedef {object} LogEntry
 * @property {number} seq
 * @property {string} at
 * @property {string} method
 * @property {string} path
 * @property {string} query
 * @property {Record<string, string | string[] | undefined>} headers
 * @property {unknown} body
 * @property {number} status
 */

/**
 * The HTTP side: CORS, the control API, scripted faults, authentication, idempotency and the routes.
 * @param {object} deps
 * @param {import('./state.mjs').State} deps.state
 * @param {import('./tokens.mjs').TokenStore} deps.tokens
 * @param {import('./gateway.mjs').Gateway} deps.gateway
 * @param {import('./faults.mjs').Faults} deps.faults
 * @param {import('./pathStall.mjs').PathStall} deps.pathStall
 * @param {import('./router.mjs').Router} deps.api
 * @param {import('./router.mjs').Router} deps.control
 * @param {ReadonlySet<string>} deps.extraOrigins
 * @param {LogEntry[]} deps.requestLog
 * @param {(line: string) => void} [deps.trace]
 */
export function createHttpHandler({ state, tokens, gateway, faults, pathStall, api, control, extraOrigins, requestLog, trace }) {
  let seq = 0;

  /**
   * @param {import('node:http').ServerResponse} res
   * @param {number} status
   * @param {unknown} body
   * @param {Record<string, string>} headers
   */
  function send(res, status, body, headers) {
    if (body === undefined || status === 204) {
      res.writeHead(status, headers);
      res.end();
    } else if (Buffer.isBuffer(body)) {
      res.writeHead(status, { 'Content-Type': 'application/octet-stream', ...headers, 'Content-Length': String(body.length) });
      res.end(body);
    } else {
      const text = JSON.stringify(body);
      res.writeHead(status, { 'Content-Type': 'application/json; charset=utf-8', ...headers, 'Content-Length': String(Buffer.byteLength(text)) });
      res.end(text);
    }
  }

  /** @param {{ kind: string, value: any }} parsed what the log shows of a body */
  function loggedBody(parsed) {
    if (parsed.kind !== 'multipart') return parsed.value;
    /** @type {Record<string, string>} */
    const fields = {};
    const files = [];
    for (const part of parsed.value) {
      if (part.filename === undefined) fields[part.name] = part.data.toString('utf8');
      else files.push({ field: part.name, filename: part.filename, content_type: part.contentType, size: part.data.length });
    }
    return { fields, files };
  }

  /**
   * @param {import('./router.mjs').Route} route
   * @param {any} ctx
   */
  function runRoute(route, ctx) {
    if (!route.options.public) {
      const bearer = /^Bearer (.+)$/i.exec(String(ctx.headers.authorization ?? ''))?.[1];
      const auth = tokens.authenticate(bearer);
      if (!auth.ok) {
        throw auth.reason === 'expired'
          ? new ServiceError(401, 'token_expired', 'Oturum süresi doldu.')
          : new ServiceError(401, 'unauthorized', 'Oturum geçersiz veya süresi dolmuş.');
      }
      ctx.user = state.users.get(auth.userId);
      ctx.sessionId = auth.sessionId;
      if (!ctx.user) throw new ServiceError(401, 'unauthorized', 'Hesap bulunamadı.');
      if (ctx.user.account_status === 'banned') {
        throw new ServiceError(403, 'account_banned', `ACCOUNT_BANNED: ${ctx.user.ban_reason}`);
      }
      const role = route.options.role;
      if (role && !(ctx.user.system_role === 'admin' || (role === 'moderator' && ctx.user.system_role === 'moderator'))) {
        throw new ServiceError(403, 'forbidden', 'Bu işlem için yetkin yok.');
      }
    }
    const key = route.options.idempotent ? ctx.headers['idempotency-key'] : undefined;
    if (typeof key !== 'string' || key === '') return route.handler(ctx);

    // One answer per user and key: a repeated request (a retry after a lost answer or a token refresh)
    // gets the first answer again and changes nothing; the same key on a different request is refused.
    const slot = `${ctx.user.id}|${route.method}|${ctx.path}|${key}`;
    const fingerprint = JSON.stringify(ctx.body ?? null);
    const earlier = state.idempotency.get(slot);
    if (earlier) {
      if (earlier.fingerprint !== fingerprint) {
        throw new ServiceError(422, 'idempotency_key_reused', 'Bu işlem anahtarı farklı bir istekte kullanıldı.');
      }
      return new Reply(earlier.status, earlier.body, { 'Idempotent-Replayed': 'true' });
    }
    const result = route.handler(ctx);
    const status = result instanceof Reply ? result.status : result === undefined ? 204 : 200;
    const body = result instanceof Reply ? result.body : result;
    if (status < 300) state.idempotency.set(slot, { fingerprint, status, body });
    return result;
  }

  /**
   * @param {import('node:http').IncomingMessage} req
   * @param {import('node:http').ServerResponse} res
   */
  return async function handle(req, res) {
    const url = new URL(req.url ?? '/', 'http://fake');
    const method = (req.method ?? 'GET').toUpperCase();
    const path = url.pathname;
    const origin = req.headers.origin;
    const allowed = isAllowedOrigin(origin, extraOrigins);
    const isControl = path === '/__control' || path.startsWith('/__control/');
    /** @type {Record<string, string>} */
    const headers = allowed && origin ? corsHeaders(origin) : {};

    /** @type {LogEntry} */
    const entry = {
      seq: ++seq,
      at: new Date().toISOString(),
      method,
      path,
      query: url.search,
      headers: { ...req.headers },
      body: undefined,
      status: 0,
    };
    if (!isControl) {
      requestLog.push(entry);
      if (requestLog.length > MAX_LOG_ENTRIES) requestLog.splice(0, requestLog.length - MAX_LOG_ENTRIES);
    }
    const finish = (/** @type {number} */ status, /** @type {unknown} */ body, /** @type {Record<string, string>} */ extra = {}) => {
      entry.status = status;
      trace?.(`${method} ${path}${url.search} → ${status}`);
      send(res, status, body, { ...headers, ...extra });
    };

    try {
      if (method === 'OPTIONS' && req.headers['access-control-request-method']) {
        if (!allowed || !origin) return finish(403, undefined);
        return finish(204, undefined, preflightHeaders(origin, req.headers));
      }
      // A page of a foreign origin could still fire simple requests at the loopback port; it may not
      // steer the fixture.
      if (isControl && origin !== undefined && !allowed) {
        return finish(403, { code: 'forbidden', message: 'origin not allowed' });
      }

      if (!isControl && pathStall.stalled) {
        // Logged with status 0: it reached the service and will never be answered or run.
        pathStall.hold(req.socket, 'request');
        return;
      }

      const router = isControl ? control : api;
      const fault = isControl ? undefined : faults.take(method, path);
      if (fault) {
        if (fault.delay_ms) await sleep(fault.delay_ms);
        if (fault.network) {
          entry.status = -1;
          req.socket.destroy();
          return;
        }
        if (fault.status) {
          return finish(fault.status, fault.body ?? { code: 'injected_failure', message: `Sunucu hatası (${fault.status})` }, fault.headers);
        }
      }

      const raw = await readRawBody(req);
      const parsed = parseBody(raw, req.headers['content-type']);
      entry.body = loggedBody(parsed);

      const found = router.find(method, path);
      if (!found.route) {
        throw found.pathKnown
          ? new ServiceError(405, 'method_not_allowed', 'Bu adres bu yöntemi desteklemiyor.')
          : new ServiceError(404, 'not_found', 'Bilinmeyen adres.');
      }
      const ctx = {
        state,
        tokens,
        gateway,
        method,
        path,
        query: url.searchParams,
        params: found.params,
        headers: req.headers,
        body: parsed.kind === 'multipart' ? undefined : parsed.value,
        parts: parsed.kind === 'multipart' ? parsed.value : [],
        /** @type {import('./state.mjs').User | undefined} */ user: undefined,
        /** @type {string | undefined} */ sessionId: undefined,
      };
      const result = isControl ? await found.route.handler(ctx) : runRoute(found.route, ctx);
      if (fault?.cut_answer) {
        // The service did the work; its answer is lost on the way, as on a network that died just then.
        entry.status = -1;
        req.socket.destroy();
        return;
      }
      if (result instanceof Reply) return finish(result.status, result.body, result.headers);
      return finish(result === undefined ? 204 : 200, result);
    } catch (error) {
      if (error instanceof ServiceError) return finish(error.status, { code: error.code, message: error.message });
      // A control call with bad input (an unknown user in seed data, say) is the test's mistake, not a crash.
      if (isControl && error instanceof Error) return finish(400, { code: 'control_error', message: error.message });
      trace?.(`internal error: ${error instanceof Error ? error.stack : String(error)}`);
      return finish(500, { code: 'internal_error', message: 'Sunucu hatası.' });
    }
  };
}
