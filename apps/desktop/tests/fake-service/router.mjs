// @ts-check
/**
 * Minimal method + path router. Patterns name parameters with ":" (`/api/v1/messages/:messageId`);
 * a final "*" matches any rest. Segments are percent-decoded one by one, so an encoded "/" stays inside
 * its parameter.
 */

/**
 * @param {string} pattern
 * @returns {(path: string) => Record<string, string> | null}
 */
export function compilePattern(pattern) {
  const parts = pattern.split('/');
  const rest = parts[parts.length - 1] === '*';
  if (rest) parts.pop();
  return (path) => {
    const segments = path.split('/');
    if (rest ? segments.length < parts.length : segments.length !== parts.length) return null;
    /** @type {Record<string, string>} */
    const params = {};
    for (let i = 0; i < parts.length; i += 1) {
      let segment;
      try {
        segment = decodeURIComponent(segments[i]);
      } catch {
        return null;
      }
      if (parts[i].startsWith(':')) {
        if (segment === '') return null;
        params[parts[i].slice(1)] = segment;
      } else if (parts[i] !== segment) return null;
    }
    return params;
  };
}

/**
 * @typedef {{ public?: boolean, role?: 'moderator' | 'admin', idempotent?: boolean, verifiedOnly?: boolean }} RouteOptions
 * @typedef {{ state: import('./state.mjs').State, gateway: import('./gateway.mjs').Gateway } & Record<string, any>} RouteContext what a handler gets: the
 *   gateway is typed, so every event a checked route sends is checked against the client's own types
 * @typedef {(ctx: RouteContext) => unknown} Handler
 * @typedef {{ method: string, pattern: string, match: ReturnType<typeof compilePattern>, handler: Handler, options: RouteOptions }} Route
 */

export function createRouter() {
  /** @type {Route[]} */
  const routes = [];
  /** @param {string} method */
  const add = (method) => (/** @type {string} */ pattern, /** @type {Handler} */ handler, /** @type {RouteOptions} */ options = {}) => {
    routes.push({ method, pattern, match: compilePattern(pattern), handler, options });
  };
  return {
    get: add('GET'),
    post: add('POST'),
    put: add('PUT'),
    patch: add('PATCH'),
    delete: add('DELETE'),
    /**
     * @param {string} method
     * @param {string} path
     * @returns {{ route: Route, params: Record<string, string> } | { route: null, pathKnown: boolean }}
     */
    find(method, path) {
      let pathKnown = false;
      for (const route of routes) {
        const params = route.match(path);
        if (!params) continue;
        if (route.method === method) return { route, params };
        pathKnown = true;
      }
      return { route: null, pathKnown };
    },
    routes,
  };
}

/** @typedef {ReturnType<typeof createRouter>} Router */

/** A handler's answer with its own status or headers. */
export class Reply {
  /**
   * @param {number} status
   * @param {unknown} body JSON value, a Buffer (sent as is) or undefined (no body)
   * @param {Record<string, string>} [headers]
   */
  constructor(status, body, headers = {}) {
    this.status = status;
    this.body = body;
    this.headers = headers;
  }
}

/** @param {number} status @param {unknown} body */
export const reply = (status, body) => new Reply(status, body);
