// The app-lock PIN never rests in browser storage as typed: it is kept as a salted PBKDF2-SHA-256
// digest, "pbkdf2-sha256$<iterations>$<salt>$<hash>" with base64 salt and hash. A PIN of four to six
// characters is easy to brute-force from a digest, so the digest mainly keeps it from being read in
// clear by whoever looks into the profile; the iteration count makes each guess cost.

declare const pinDigestBrand: unique symbol;
/** A stored PIN digest; only `digestAppPin` makes one, so plain text cannot be stored by mistake. */
export type PinDigest = string & { readonly [pinDigestBrand]: true };

const SCHEME = 'pbkdf2-sha256';
export const PIN_DIGEST_ITERATIONS = 600_000;
const SALT_BYTES = 16;
const HASH_BITS = 256;
/** A stored count beyond this would freeze the lock screen for minutes; such a record is refused. */
const MAX_ITERATIONS = 5_000_000;

function toBase64(bytes: Uint8Array): string {
  let binary = '';
  for (const b of bytes) binary += String.fromCharCode(b);
  return btoa(binary);
}

function fromBase64(text: string): Uint8Array | null {
  try {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
    return bytes;
  } catch {
    return null;
  }
}

async function derive(pin: string, salt: Uint8Array, iterations: number): Promise<Uint8Array> {
  const key = await crypto.subtle.importKey('raw', new TextEncoder().encode(pin), 'PBKDF2', false, ['deriveBits']);
  const bits = await crypto.subtle.deriveBits(
    { name: 'PBKDF2', hash: 'SHA-256', salt: salt as BufferSource, iterations },
    key,
    HASH_BITS,
  );
  return new Uint8Array(bits);
}

interface ParsedDigest {
  iterations: number;
  salt: Uint8Array;
  hash: Uint8Array;
}

function parseDigest(stored: string): ParsedDigest | null {
  const parts = stored.split('$');
  if (parts.length !== 4 || parts[0] !== SCHEME) return null;
  if (!/^[1-9][0-9]*$/.test(parts[1])) return null;
  const iterations = Number(parts[1]);
  const salt = fromBase64(parts[2]);
  const hash = fromBase64(parts[3]);
  if (iterations > MAX_ITERATIONS || !salt || salt.length === 0 || !hash || hash.length !== HASH_BITS / 8) return null;
  return { iterations, salt, hash };
}

/** True for a stored value in digest form; anything else is a PIN left in clear by an older install. */
export function isPinDigest(stored: string): boolean {
  return stored.startsWith(`${SCHEME}$`);
}

export async function digestAppPin(pin: string, iterations: number = PIN_DIGEST_ITERATIONS): Promise<PinDigest> {
  const salt = crypto.getRandomValues(new Uint8Array(SALT_BYTES));
  const hash = await derive(pin, salt, iterations);
  return `${SCHEME}$${iterations}$${toBase64(salt)}$${toBase64(hash)}` as PinDigest;
}

function sameBytes(a: Uint8Array, b: Uint8Array): boolean {
  if (a.length !== b.length) return false;
  let diff = 0;
  for (let i = 0; i < a.length; i += 1) diff |= a[i] ^ b[i];
  return diff === 0;
}

/**
 * Compares the typed text, exactly as typed (no trimming), with the stored PIN. A digest that cannot
 * be read matches nothing; a plain value left by an older install is compared as it is.
 */
export async function verifyAppPin(typed: string, stored: string): Promise<boolean> {
  if (!isPinDigest(stored)) return typed === stored;
  const parsed = parseDigest(stored);
  if (!parsed) return false;
  try {
    return sameBytes(await derive(typed, parsed.salt, parsed.iterations), parsed.hash);
  } catch {
    return false;
  }
}
