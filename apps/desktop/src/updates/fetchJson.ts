// Plain JSON reads for discovery: no service headers, no cache, and a hard time limit, so an
// unreachable address costs at most its time-out and never a thrown error.

export const DEFAULT_FETCH_TIMEOUT_MS = 1_500;
export const DEFAULT_HEALTH_TIMEOUT_MS = 1_200;

/** The parsed 2xx answer, or null for any other status, a time-out, a network failure or non-JSON. */
export async function fetchJsonWithTimeout(
  address: string,
  timeoutMs: number = DEFAULT_FETCH_TIMEOUT_MS,
): Promise<unknown> {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), timeoutMs);
  try {
    const answer = await fetch(address, { cache: 'no-store', signal: controller.signal });
    if (!answer.ok) return null;
    return JSON.parse(await answer.text()) as unknown;
  } catch {
    return null;
  } finally {
    clearTimeout(timer);
  }
}

/** The base without surrounding blanks and without one trailing "/". */
export function normaliseBase(base: string): string {
  const trimmed = base.trim();
  return trimmed.endsWith('/') ? trimmed.slice(0, -1) : trimmed;
}

/** True exactly when the service at `base` answers its health probe with status "ok". */
export async function probeHealth(
  base: string,
  timeoutMs: number = DEFAULT_HEALTH_TIMEOUT_MS,
): Promise<boolean> {
  const normalised = normaliseBase(base);
  if (normalised === '') return false;
  const answer = await fetchJsonWithTimeout(`${normalised}/healthz`, timeoutMs);
  return typeof answer === 'object' && answer !== null && (answer as { status?: unknown }).status === 'ok';
}
