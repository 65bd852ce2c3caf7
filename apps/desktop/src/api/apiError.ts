/**
 * A failure the chat service answered: its HTTP status and the {code, message} of its body,
 * with defaults when the body carries none. Screens show `message` unchanged.
 */
export class ApiError extends Error {
  readonly status: number;
  readonly code: string;
  /** How long the service asked to wait before trying again ("Retry-After"), when it said. */
  readonly retryAfterMs: number | null;

  constructor(status: number, code: string, message: string, retryAfterMs: number | null = null) {
    super(message);
    this.name = 'ApiError';
    this.status = status;
    this.code = code;
    this.retryAfterMs = retryAfterMs;
  }
}

/** A "Retry-After" header in milliseconds: seconds or an HTTP date; null when absent or unreadable. */
export function retryAfterMs(header: string | null, now: number): number | null {
  if (header === null || header.trim() === '') return null;
  const text = header.trim();
  if (/^\d+$/.test(text)) return Number(text) * 1000;
  const at = Date.parse(text);
  return Number.isNaN(at) ? null : Math.max(0, at - now);
}

/** Statuses that say "not now" (out of time, too early, too many) rather than answer the request. */
const NOT_NOW_STATUSES = new Set([408, 425, 429]);

/** Whether a status is the service's answer to the request itself, not a busy, late or failing service. */
export function answeredByService(status: number): boolean {
  return status < 500 && !NOT_NOW_STATUSES.has(status);
}

export function isApiError(error: unknown): error is ApiError {
  return error instanceof ApiError;
}

/** Whether a failure is the service's answer to the request itself: a refusal of what was sent. */
export function isServiceAnswer(error: unknown): error is ApiError {
  return isApiError(error) && answeredByService(error.status);
}

/**
 * How long a busy or failing service asked to wait before it is asked again ("Retry-After"); null
 * when it named no wait, gave no answer at all, or answered the request itself.
 */
export function retryAfterOf(error: unknown): number | null {
  return isApiError(error) && !answeredByService(error.status) ? error.retryAfterMs : null;
}

/**
 * The words a failed action shows: the service's own message when it sent one, else the action's
 * fixed text. Anything else that was thrown (a network failure, a bug) never reaches the screen raw.
 */
export function failureText(error: unknown, fallback: string): string {
  return isApiError(error) && error.message ? error.message : fallback;
}

/**
 * The words of a failure that refused the request itself (a code that does not match, an invite that
 * does not exist), as `failureText` gives them; null when the service gave no answer to it (offline,
 * busy, failing), which says nothing of what was sent.
 */
export function refusalText(error: unknown, fallback: string): string | null {
  return isApiError(error) && answeredByService(error.status) ? failureText(error, fallback) : null;
}

function nonEmptyText(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

/** The error of a non-2xx answer; an unreadable body counts as none. */
export function apiErrorFromAnswer(status: number, bodyText: string, retryAfter: number | null = null): ApiError {
  let body: unknown = undefined;
  try {
    body = JSON.parse(bodyText);
  } catch {
    // Proxies and crashed services answer HTML or nothing: fall back to the defaults.
  }
  const fields = typeof body === 'object' && body !== null ? (body as Record<string, unknown>) : {};
  return new ApiError(
    status,
    nonEmptyText(fields.code) ?? 'http_error',
    nonEmptyText(fields.message) ?? `Sunucu hatası (${status})`,
    retryAfter,
  );
}
