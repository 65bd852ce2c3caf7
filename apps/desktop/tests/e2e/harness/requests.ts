import type { FakeServiceControl, LoggedRequest } from '../../fake-service/index.mjs';

/** Reads a header of a logged request (names are lower case in the log). */
export function headerOf(request: LoggedRequest, name: string): string | undefined {
  const value = request.headers[name.toLowerCase()];
  return Array.isArray(value) ? value.join(', ') : value;
}

/**
 * Waits until the fake service has logged a request that matches, and answers it.
 * Polls the in-process log; fails with the paths seen so far when time runs out.
 */
export async function waitForRequest(
  control: FakeServiceControl,
  match: (request: LoggedRequest) => boolean,
  timeoutMs = 10_000,
): Promise<LoggedRequest> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const found = control.requests().find(match);
    if (found) return found;
    if (Date.now() > deadline) {
      const seen = control.requests().map((r) => `${r.method} ${r.path} ${r.status}`);
      throw new Error(`no matching request within ${timeoutMs} ms; seen: ${seen.join('; ') || 'none'}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
