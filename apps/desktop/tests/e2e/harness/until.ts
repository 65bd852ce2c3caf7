/**
 * The journeys' one poller: reads until the value is done and answers it, or fails with what it
 * waited for and the last value read. Only for a positive condition; a check that something did not
 * happen waits for a marker that comes after it, never for time to pass.
 */
export async function until<T>(what: string, read: () => T | Promise<T>, done: (value: T) => boolean, timeoutMs = 15_000): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await read();
    if (done(value)) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}; last value: ${JSON.stringify(value)}`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}
