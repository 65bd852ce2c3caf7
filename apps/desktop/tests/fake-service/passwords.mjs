// @ts-check
import { createHash, randomBytes, timingSafeEqual } from 'node:crypto';

/**
 * Even a fixture keeps no password in clear: the request log is the only place a typed password appears.
 * A salted SHA-256 is enough here; nothing but the fake service ever reads these digests.
 * @param {string} password
 * @param {string} [salt]
 */
export function hashPassword(password, salt = randomBytes(8).toString('hex')) {
  const digest = createHash('sha256').update(`${salt}:${password}`).digest('hex');
  return `${salt}$${digest}`;
}

/**
 * @param {string} password
 * @param {string} stored the value made by hashPassword
 */
export function checkPassword(password, stored) {
  const [salt] = stored.split('$');
  const expected = Buffer.from(stored);
  const actual = Buffer.from(hashPassword(String(password ?? ''), salt));
  return expected.length === actual.length && timingSafeEqual(expected, actual);
}
