// Service calls an area's actions offer unchanged: each named endpoint, looked up at call time and
// called with what it is given, instead of one hand-written forwarding line per call.

export function passThrough<A extends object, K extends keyof A>(api: A, names: readonly K[]): Pick<A, K> {
  const calls = {} as Pick<A, K>;
  for (const name of names) {
    calls[name] = ((...args: unknown[]) => (api[name] as (...given: unknown[]) => unknown)(...args)) as A[K];
  }
  return calls;
}
