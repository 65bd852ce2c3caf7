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
      return rules.map(({ id, path, method, delay_ms, status, network, cut_answer, remaining }) => ({ id, path, method, delay_ms, status, network, cut_answer, remaining }));
    },
  };
}

/** @typedef {ReturnType<typeof createFaults>} Faults */
