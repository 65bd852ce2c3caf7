// The service address that the user types into the settings, and the test that it answers.

import type { HealthStatus } from '../../../api/endpoints';

export { LOCAL_API_BASE } from '../../../api/client';

export type AddressInput =
  | { kind: 'empty' }
  | { kind: 'invalid' }
  /** The text to store: trimmed, with one trailing "/" removed. */
  | { kind: 'address'; base: string };

export const INVALID_ADDRESS_TEXT = 'Geçerli bir sunucu adresi girin (http:// veya https:// ile başlamalı).';

/**
 * Reads the typed address. Only an absolute http(s) address without credentials, query or fragment
 * can be a base that service paths are appended to; anything else would send every later request
 * somewhere other than where the user meant.
 */
export function readAddressInput(text: string): AddressInput {
  const trimmed = text.trim();
  const base = trimmed.endsWith('/') ? trimmed.slice(0, -1) : trimmed;
  if (base === '') return { kind: 'empty' };
  let url: URL;
  try {
    url = new URL(base);
  } catch {
    return { kind: 'invalid' };
  }
  const usable =
    (url.protocol === 'http:' || url.protocol === 'https:') &&
    url.hostname !== '' &&
    url.username === '' &&
    url.password === '' &&
    url.search === '' &&
    url.hash === '' &&
    !base.endsWith('?') &&
    !base.endsWith('#');
  return usable ? { kind: 'address', base } : { kind: 'invalid' };
}

export const HEALTH_PROBE_TIMEOUT_MS = 5_000;

export type ProbeResult = { ok: true; health: HealthStatus } | { ok: false };

/**
 * Asks the typed address itself for its health, never another service in its place, and gives up
 * after the time-out so an address that swallows packets does not leave the button spinning.
 */
export async function probeServiceHealth(
  base: string,
  fetchImpl: (input: string, init?: RequestInit) => Promise<Response> = (input, init) => globalThis.fetch(input, init),
  timeoutMs = HEALTH_PROBE_TIMEOUT_MS,
): Promise<ProbeResult> {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), timeoutMs);
  try {
    const response = await fetchImpl(`${base}/healthz`, { method: 'GET', signal: controller.signal });
    if (!response.ok) return { ok: false };
    const health = (await response.json()) as Partial<HealthStatus> | null;
    if (!health || typeof health.service !== 'string' || typeof health.version !== 'string') return { ok: false };
    return { ok: true, health: health as HealthStatus };
  } catch {
    return { ok: false };
  } finally {
    clearTimeout(timer);
  }
}
