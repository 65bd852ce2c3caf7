// @ts-check
/**
 * Cross-origin rules. The interface runs from the desktop host's own scheme, from the dev server and from
 * the test harness's loopback page, while the service listens on another port, so every REST call is
 * cross-origin and most of them are preflighted (Authorization, X-Device-Fingerprint, JSON bodies).
 */

export const ALLOWED_HEADERS = ['Authorization', 'X-Device-Fingerprint', 'Idempotency-Key', 'Content-Type'];
export const ALLOWED_METHODS = ['GET', 'POST', 'PUT', 'PATCH', 'DELETE', 'OPTIONS'];

const LOOPBACK_HOSTS = new Set(['127.0.0.1', 'localhost', '[::1]']);

/**
 * Origins that may read answers: the app scheme, and any http(s) page on a loopback host (dev server,
 * harness page). Anything else gets no CORS headers, so a foreign page in the user's browser cannot use
 * the local service, and is refused outright on the control API.
 * @param {string | undefined} origin
 * @param {ReadonlySet<string>} extra explicitly allowed origins
 */
export function isAllowedOrigin(origin, extra) {
  if (!origin) return false;
  if (extra.has(origin)) return true;
  let url;
  try {
    url = new URL(origin);
  } catch {
    return false;
  }
  if (url.protocol === 'tomiza-app:') return true;
  return (url.protocol === 'http:' || url.protocol === 'https:') && LOOPBACK_HOSTS.has(url.hostname);
}

/**
 * Headers for an answer to an allowed origin.
 * @param {string} origin
 * @returns {Record<string, string>}
 */
export function corsHeaders(origin) {
  // A busy service's wait is read by the page, which may only read headers it is shown.
  return { 'Access-Control-Allow-Origin': origin, 'Access-Control-Expose-Headers': 'Retry-After', Vary: 'Origin' };
}

/**
 * Headers for a preflight answer to an allowed origin.
 * @param {string} origin
 * @param {import('node:http').IncomingHttpHeaders} requestHeaders
 * @returns {Record<string, string>}
 */
export function preflightHeaders(origin, requestHeaders) {
  /** @type {Record<string, string>} */
  const headers = {
    ...corsHeaders(origin),
    'Access-Control-Allow-Methods': ALLOWED_METHODS.join(', '),
    'Access-Control-Allow-Headers': ALLOWED_HEADERS.join(', '),
    'Access-Control-Max-Age': '600',
  };
  // Chromium asks before a page from a non-local address space reaches loopback.
  if (requestHeaders['access-control-request-private-network'] === 'true') {
    headers['Access-Control-Allow-Private-Network'] = 'true';
  }
  return headers;
}
