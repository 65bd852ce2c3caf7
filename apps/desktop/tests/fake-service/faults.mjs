// @ts-check
import { compilePattern } from './router.mjs';

/**
 * Scripted misbehaviour for tests: delay a route, answer it with an error, or cut the connection.
 *
 * @typedef {object} FaultRule
 * @property {string} path exact path or router pattern (`/api/v1/conversations/:id/messages`, `/api/v1/*`)
 * @property {string} [method] any method when absent
 * @property {number} [delay_ms] wait before going on (or before the failure)
 * @property {number} [status] answer this status instead of running the route
 * @property {unknown} [body] error body sent with `status`; the service's {code, message} by default
 * @property {Record<string, string>} [headers] headers sent with `status`, such as a busy service's Retry-After
 * @property {boolean} [network] destroy the connection without an answer, as a dead network does
 * @property {boolean} [cut_answer] run the route, then destroy the connection instead of answering
 * @property {number} [times] apply to this many requests, then retire; unlimited when absent
 */

export function createFaults() {
  /** @type {(FaultRule & { id: number, remaining: number, matches: (path: string) => unknown })[]} */
  let rules = [];
  let nextId = 1;
  return {
    /** @param {FaultRule} rule */
    add(rule) {
      if (typeof rule?.path !== 'string') throw new Error('a fault needs a path');
      const id = nextId++;
      rules.push({ ...rule, id, remaining: rule.times ?? Infinity, matches: compilePattern(rule.path) });
      return id;
    },
    /** @param {number} id */
    remove(id) {
      rules = rules.filter((r) => r.id !== id);
    },
    clear() {
      rules = [];
    },
    /**
     * The first live rule for a request; taking it uses up one of its times.
     * @param {string} method
     * @param {string} path
     */
    take(method, path) {
      const rule = rules.find((r) => r.remaining > 0 && (!r.method || r.method.toUpperCase() === method) && r.matches(path));
      if (!rule) return undefined;
      rule.remaining -= 1;
      if (rule.remaining <= 0) this.remove(rule.id);
      return rule;
    },
    list() {
      return rules.map(({ id, path, method, delay_ms, status, headers, network, cut_answer, remaining }) => ({ id, path, method, delay_ms, status, headers, network, cut_answer, remaining }));
    },
  };
}

/**
 * Applies a rule to a gateway handshake: the connection is cut, or the upgrade is answered with the
 * rule's status and headers instead of being taken.
 * @param {import('node:stream').Duplex} socket
 * @param {FaultRule} rule
 */
export async function refuseHandshake(socket, rule) {
  // A client giving up resets the connection; that is no failure of the service.
  socket.on('error', () => undefined);
  if (rule.delay_ms) await new Promise((resolve) => setTimeout(resolve, rule.delay_ms));
  if (rule.network || !rule.status) {
    socket.destroy();
    return;
  }
  const headers = Object.entries(rule.headers ?? {})
    .map(([name, value]) => `${name}: ${value}\r\n`)
    .join('');
  socket.end(`HTTP/1.1 ${rule.status} Refused\r\n${headers}Connection: close\r\nContent-Length: 0\r\n\r\n`);
}

/** @typedef {ReturnType<typeof createFaults>} Faults */
