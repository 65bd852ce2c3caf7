import { ed25519, x25519 } from '@noble/curves/ed25519.js';
import { describe, expect, it } from 'vitest';
import {
  DEVICE_KEY_BUNDLE_KEY,
  DEVICE_PRIVATE_KEYS_KEY,
  bytesToBase64,
  createDeviceKeys,
  readDeviceKeyBundle,
  safetyFingerprint,
  storeDeviceKeys,
} from './deviceKeys';

const fromBase64 = (text: string) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

describe('bytesToBase64', () => {
  it.each([
    [[], ''],
    [[0], 'AA=='],
    [[0xfb, 0xff], '+/8='],
    [[1, 2, 3], 'AQID'],
  ])('%j gives %s', (bytes, text) => {
    expect(bytesToBase64(new Uint8Array(bytes))).toBe(text);
  });
});

describe('safetyFingerprint', () => {
  it.each([
    ['', 'E3B0 C442 98FC 1C14 9AFB F4C8'],
    ['abc', 'BA78 16BF 8F01 CFEA 4141 40DE'],
  ])('of %j is the first 12 digest bytes in six groups', async (text, fingerprint) => {
    expect(await safetyFingerprint(new TextEncoder().encode(text))).toBe(fingerprint);
  });
});

describe('createDeviceKeys', () => {
  it('makes real key pairs: the prekey is signed by the identity key and every public key matches its secret', async () => {
    const { bundle, privateKeys } = await createDeviceKeys();
    const identity = fromBase64(bundle.identity_public_key_b64);
    const prekey = fromBase64(bundle.signed_prekey_public_b64);
    const signature = fromBase64(bundle.signed_prekey_signature_b64);

    expect([bundle.identity_public_key_b64.length, bundle.signed_prekey_public_b64.length, bundle.signed_prekey_signature_b64.length]).toEqual([44, 44, 88]);
    expect(ed25519.verify(signature, prekey, identity)).toBe(true);
    expect(ed25519.getPublicKey(fromBase64(privateKeys.identity_secret_key_b64))).toEqual(identity);
    expect(x25519.getPublicKey(fromBase64(privateKeys.signed_prekey_secret_b64))).toEqual(prekey);
    expect(bundle.one_time_prekeys).toHaveLength(8);
    expect(new Set(bundle.one_time_prekeys).size).toBe(8);
    expect(privateKeys.one_time_prekey_secrets_b64.map((secret) => bytesToBase64(x25519.getPublicKey(fromBase64(secret))))).toEqual(
      bundle.one_time_prekeys,
    );
    expect(bundle.safety_fingerprint).toBe(await safetyFingerprint(identity));
    expect(bundle.safety_fingerprint).toMatch(/^[0-9A-F]{4}( [0-9A-F]{4}){5}$/);
  });

  it('makes a new identity every time', async () => {
    const [a, b] = await Promise.all([createDeviceKeys(), createDeviceKeys()]);
    expect(a.bundle.identity_public_key_b64).not.toBe(b.bundle.identity_public_key_b64);
  });
});

describe('stored bundle', () => {
  it.each([
    ['nothing stored', null],
    ['unreadable JSON', '{"identity_public_key_b64":'],
    ['another shape', '{"identity_public_key_b64":1}'],
  ])('reads %s as none', (_case, text) => {
    const storage = new Map<string, string>();
    if (text !== null) storage.set(DEVICE_KEY_BUNDLE_KEY, text);
    expect(readDeviceKeyBundle({ getItem: (key: string) => storage.get(key) ?? null } as Storage)).toBeNull();
  });

  it('reads back what was stored, with the private halves under their own key', async () => {
    localStorage.clear();
    const keys = await createDeviceKeys();
    expect(storeDeviceKeys(localStorage, keys)).toBe(true);
    expect(readDeviceKeyBundle(localStorage)).toEqual(keys.bundle);
    expect(JSON.parse(localStorage.getItem(DEVICE_PRIVATE_KEYS_KEY)!)).toEqual(keys.privateKeys);
    expect(localStorage.getItem(DEVICE_KEY_BUNDLE_KEY)).not.toContain(keys.privateKeys.identity_secret_key_b64);
  });

  it('keeps the earlier bundle and its private halves when storage refuses the new bundle', async () => {
    const [earlier, next] = await Promise.all([createDeviceKeys(), createDeviceKeys()]);
    const entries = new Map<string, string>();
    const storage = {
      getItem: (key: string) => entries.get(key) ?? null,
      setItem: (key: string, value: string) => {
        if (key === DEVICE_KEY_BUNDLE_KEY && entries.has(key)) throw new DOMException('full', 'QuotaExceededError');
        entries.set(key, value);
      },
      removeItem: (key: string) => entries.delete(key),
    } as unknown as Storage;
    expect(storeDeviceKeys(storage, earlier)).toBe(true);
    expect(storeDeviceKeys(storage, next)).toBe(false);
    expect(readDeviceKeyBundle(storage)).toEqual(earlier.bundle);
    expect(JSON.parse(entries.get(DEVICE_PRIVATE_KEYS_KEY)!)).toEqual(earlier.privateKeys);
  });
});
