/**
 * A failure the chat service answered: its HTTP status and the {code, message} of its body,
 * with defaults when the body carries none. Screens show `message` unchanged.
 */
export class ApiError extends Error {
  readonly status: number;
  readonly code: string;

  constructor(status: number, code: string, message: string) {
    super(message);
    this.name = 'ApiError';
    this.status = status;
    this.code = code;
  }
}

export function isApiError(error: unknown): error is ApiError {
  return error instanceof ApiError;
}

/**
 * The words a failed action shows: the service's own message when it sent one, else the action's
 * fixed text. Anything else that was thrown (a network failure, a bug) never reaches the screen raw.
 */
export function failureText(error: unknown, fallback: string): string {
  return isApiError(error) && error.message ? error.message : fallback;
}

function nonEmptyText(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

/** The error of a non-2xx answer; an unreadable body counts as none. */
export function apiErrorFromAnswer(status: number, bodyText: string): ApiError {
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
  );
}
