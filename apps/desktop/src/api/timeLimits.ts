// How long one exchange with the service may take before it counts as failed. A path that went
// silent (a router that lost its state) answers nothing and closes nothing: without a limit a send
// would wait for minutes with its text nowhere, and a renewal would hold every later sign-in.

/** Reads: lists, records, the health probe. */
export const READ_TIME_LIMIT_MS = 15_000;
/** Writes with a small body: sends, edits, sign-in, renewal. */
export const WRITE_TIME_LIMIT_MS = 20_000;
/** Protected media, whose size is not known before it arrives. */
export const MEDIA_TIME_LIMIT_MS = 60_000;
/** An upload gets the write limit plus the time its bytes take at a slow uplink's pace. */
export const UPLOAD_BYTES_PER_SECOND = 64 * 1024;

/** A request that ran out of time: like a network failure, the service may or may not have acted. */
export class RequestTimeoutError extends Error {
  readonly limitMs: number;

  constructor(limitMs: number) {
    super(`Sunucu ${Math.round(limitMs / 1000)} saniye içinde yanıt vermedi.`);
    this.name = 'RequestTimeoutError';
    this.limitMs = limitMs;
  }
}

function formBytes(form: FormData): number {
  let bytes = 0;
  for (const [, value] of form.entries()) bytes += typeof value === 'string' ? value.length : value.size;
  return bytes;
}

/** The limit fitting a request's kind: a read, a write, or an upload by its size. */
export function requestTimeLimit(init: RequestInit): number {
  const body = init.body;
  if (typeof FormData !== 'undefined' && body instanceof FormData) {
    return WRITE_TIME_LIMIT_MS + Math.ceil((formBytes(body) / UPLOAD_BYTES_PER_SECOND) * 1000);
  }
  if (typeof Blob !== 'undefined' && body instanceof Blob) {
    return WRITE_TIME_LIMIT_MS + Math.ceil((body.size / UPLOAD_BYTES_PER_SECOND) * 1000);
  }
  const method = (init.method ?? 'GET').toUpperCase();
  return method === 'GET' || method === 'HEAD' ? READ_TIME_LIMIT_MS : WRITE_TIME_LIMIT_MS;
}

/**
 * Runs one exchange (the request and the reading of its answer) within the limit. The exchange's
 * signal aborts when the time is up, so the browser lets go of the connection; the answer fails
 * with `RequestTimeoutError` then even if the exchange ignores its signal.
 */
export function withTimeLimit<T>(
  limitMs: number,
  exchange: (signal: AbortSignal) => Promise<T>,
  callerSignal?: AbortSignal | null,
): Promise<T> {
  const controller = new AbortController();
  // The engine has no AbortSignal.any: a caller's own cancel is passed on by hand.
  const passOn = () => controller.abort();
  callerSignal?.addEventListener('abort', passOn);
  if (callerSignal?.aborted) controller.abort();
  let timer: ReturnType<typeof setTimeout> | undefined;
  const timedOut = new Promise<never>((_, reject) => {
    timer = setTimeout(() => {
      reject(new RequestTimeoutError(limitMs));
      controller.abort();
    }, limitMs);
  });
  return Promise.race([exchange(controller.signal), timedOut]).finally(() => {
    clearTimeout(timer);
    callerSignal?.removeEventListener('abort', passOn);
  });
}
