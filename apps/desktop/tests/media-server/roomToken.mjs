import { createHmac, timingSafeEqual } from 'node:crypto';

/**
 * Room tokens shared by the fake chat service (which hands them out) and the media server (which admits
 * with them): `lk_<payload>.<signature>`, the payload being base64url JSON {room, identity, name} and the
 * signature an HMAC-SHA256 of the payload text under a secret both sides are started with. A token the
 * secret did not sign never enters a room.
 */

/** @typedef {{ room: string, identity: string, name: string }} RoomGrant */

/** @param {string} text @param {string} secret */
const sign = (text, secret) => createHmac('sha256', secret).update(text).digest('base64url');

/**
 * @param {RoomGrant} grant
 * @param {string} secret
 */
export function signRoomToken(grant, secret) {
  const payload = Buffer.from(JSON.stringify(grant)).toString('base64url');
  return `lk_${payload}.${sign(payload, secret)}`;
}

/**
 * @param {unknown} token
 * @param {string} secret
 * @returns {RoomGrant | null}
 */
export function verifyRoomToken(token, secret) {
  const match = typeof token === 'string' ? /^lk_([A-Za-z0-9_-]+)\.([A-Za-z0-9_-]+)$/.exec(token) : null;
  if (!match) return null;
  const [, payload, signature] = match;
  const expected = Buffer.from(sign(payload, secret));
  const given = Buffer.from(signature);
  if (expected.length !== given.length || !timingSafeEqual(expected, given)) return null;
  try {
    const grant = JSON.parse(Buffer.from(payload, 'base64url').toString('utf8'));
    if (typeof grant?.room !== 'string' || !grant.room || typeof grant.identity !== 'string' || !grant.identity) return null;
    return { room: grant.room, identity: grant.identity, name: typeof grant.name === 'string' ? grant.name : grant.identity };
  } catch {
    return null;
  }
}
