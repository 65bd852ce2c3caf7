// This device's security key bundle: an Ed25519 identity key, an X25519 prekey signed by it and
// eight X25519 one-time prekeys. The public halves are published; the private halves never leave
// the device. The host's engine has no WebCrypto Ed25519/X25519, so the curve arithmetic comes from
// a library that is loaded only when a bundle is made.

import { STORAGE_KEYS } from '../../../lib/storageKeys';

/** The bundle as it is stored and shown; the four key fields are what gets published. */
export interface DeviceKeyBundle {
  identity_public_key_b64: string;
  signed_prekey_public_b64: string;
  signed_prekey_signature_b64: string;
  one_time_prekeys: string[];
  safety_fingerprint: string;
}

/** The private halves, kept beside the bundle under a key of their own. */
export interface DevicePrivateKeys {
  identity_secret_key_b64: string;
  signed_prekey_secret_b64: string;
  one_time_prekey_secrets_b64: string[];
}

export interface CreatedDeviceKeys {
  bundle: DeviceKeyBundle;
  privateKeys: DevicePrivateKeys;
}

export const DEVICE_KEY_BUNDLE_KEY = STORAGE_KEYS.deviceKeyBundle;
export const DEVICE_PRIVATE_KEYS_KEY = STORAGE_KEYS.deviceKeyPrivate;
export const ONE_TIME_PREKEY_COUNT = 8;

/** Standard base64 with padding and no line breaks. */
export function bytesToBase64(bytes: Uint8Array): string {
  let binary = '';
  for (const b of bytes) binary += String.fromCharCode(b);
  return btoa(binary);
}

/** The first 12 bytes of the SHA-256 of the identity key, as six groups of four upper-case hex digits. */
export async function safetyFingerprint(bytes: Uint8Array): Promise<string> {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', new Uint8Array(bytes)));
  const hex = Array.from(digest.slice(0, 12), (b) => b.toString(16).padStart(2, '0').toUpperCase()).join('');
  return hex.match(/.{4}/g)!.join(' ');
}

/** Makes a fresh bundle with real key pairs; nothing is stored here. */
export async function createDeviceKeys(): Promise<CreatedDeviceKeys> {
  const { ed25519, x25519 } = await import('@noble/curves/ed25519.js');
  const identity = ed25519.keygen();
  const signedPrekey = x25519.keygen();
  const signature = ed25519.sign(signedPrekey.publicKey, identity.secretKey);
  const oneTime = Array.from({ length: ONE_TIME_PREKEY_COUNT }, () => x25519.keygen());
  return {
    bundle: {
      identity_public_key_b64: bytesToBase64(identity.publicKey),
      signed_prekey_public_b64: bytesToBase64(signedPrekey.publicKey),
      signed_prekey_signature_b64: bytesToBase64(signature),
      one_time_prekeys: oneTime.map((pair) => bytesToBase64(pair.publicKey)),
      safety_fingerprint: await safetyFingerprint(identity.publicKey),
    },
    privateKeys: {
      identity_secret_key_b64: bytesToBase64(identity.secretKey),
      signed_prekey_secret_b64: bytesToBase64(signedPrekey.secretKey),
      one_time_prekey_secrets_b64: oneTime.map((pair) => bytesToBase64(pair.secretKey)),
    },
  };
}

function isBundle(value: unknown): value is DeviceKeyBundle {
  if (typeof value !== 'object' || value === null) return false;
  const record = value as Record<string, unknown>;
  return (
    typeof record.identity_public_key_b64 === 'string' &&
    typeof record.signed_prekey_public_b64 === 'string' &&
    typeof record.signed_prekey_signature_b64 === 'string' &&
    typeof record.safety_fingerprint === 'string' &&
    Array.isArray(record.one_time_prekeys) &&
    record.one_time_prekeys.every((key) => typeof key === 'string')
  );
}

/** The stored bundle, or null when there is none or it cannot be read. */
export function readDeviceKeyBundle(storage: Storage | null): DeviceKeyBundle | null {
  try {
    const text = storage?.getItem(DEVICE_KEY_BUNDLE_KEY);
    if (!text) return null;
    const parsed: unknown = JSON.parse(text);
    return isBundle(parsed) ? parsed : null;
  } catch {
    return null;
  }
}

/**
 * Makes the new keys the device's own. Answers false when storage refused; the earlier bundle and
 * its private halves then stay as they were, so a bundle never sits beside another's private halves.
 */
export function storeDeviceKeys(storage: Storage | null, keys: CreatedDeviceKeys): boolean {
  if (!storage) return false;
  let previousPrivate: string | null = null;
  try {
    previousPrivate = storage.getItem(DEVICE_PRIVATE_KEYS_KEY);
    storage.setItem(DEVICE_PRIVATE_KEYS_KEY, JSON.stringify(keys.privateKeys));
    storage.setItem(DEVICE_KEY_BUNDLE_KEY, JSON.stringify(keys.bundle));
    return true;
  } catch {
    try {
      if (previousPrivate === null) storage.removeItem(DEVICE_PRIVATE_KEYS_KEY);
      else storage.setItem(DEVICE_PRIVATE_KEYS_KEY, previousPrivate);
    } catch {
      // Storage refuses everything: nothing more can be put right.
    }
    return false;
  }
}
