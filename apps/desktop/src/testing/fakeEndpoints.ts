// A stand-in for the service endpoints: the methods a test gives answer as given, every other one
// rejects, so a test states exactly which requests it expects. Calls are recorded by name.

import { vi, type Mock } from 'vitest';
import type { ServiceEndpoints } from '../api/endpoints';

export type FakeEndpoints = ServiceEndpoints & { calls: Record<string, unknown[][]>; mocks: Record<string, Mock> };

export function fakeEndpoints(given: Partial<Record<keyof ServiceEndpoints, (...args: never[]) => unknown>> = {}): FakeEndpoints {
  const calls: Record<string, unknown[][]> = {};
  const mocks: Record<string, Mock> = {};
  const mockFor = (name: string): Mock => {
    if (!mocks[name]) {
      const impl = (given as Record<string, ((...args: unknown[]) => unknown) | undefined>)[name];
      mocks[name] = vi.fn((...args: unknown[]) => {
        (calls[name] ??= []).push(args);
        return impl ? impl(...args) : Promise.reject(new Error(`unexpected request: ${name}`));
      });
    }
    return mocks[name];
  };
  return new Proxy({ calls, mocks } as FakeEndpoints, {
    get(target, prop) {
      if (prop === 'calls' || prop === 'mocks') return target[prop];
      if (typeof prop !== 'string' || prop === 'then') return undefined;
      return mockFor(prop);
    },
  });
}
