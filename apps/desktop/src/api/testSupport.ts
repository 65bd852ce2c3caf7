// Fakes for the service client's tests: an in-memory storage and a scripted fetch that records
// every request it is given. Never imported by the application.

import { MemoryStorage } from '../testing/memoryStorage';
import { ServiceApiClient, type ClientEnvironment } from './client';

export { MemoryStorage };
export { deferred } from '../testing/deferred';

export interface RecordedRequest {
  url: string;
  method: string;
  headers: Headers;
  body: BodyInit | null | undefined;
  init: RequestInit;
}

/** Answers one request, or throws to stand for a network failure. */
export type FakeResponder = (request: RecordedRequest) => Response | Promise<Response>;

export function jsonAnswer(status: number, body: unknown): Response {
  return new Response(JSON.stringify(body), {
    status,
    headers: { 'Content-Type': 'application/json' },
  });
}

export function textAnswer(status: number, text: string): Response {
  return new Response(text, { status });
}

export function networkFailure(): never {
  throw new TypeError('Failed to fetch');
}

/** A promise with its resolver at hand, to hold an answer back until a test releases it. */

export function fakeClient(responder: FakeResponder) {
  const storage = new MemoryStorage();
  const requests: RecordedRequest[] = [];
  const revoked: string[] = [];
  let blobCount = 0;
  const env: ClientEnvironment = {
    storage: () => storage,
    fetch: async (url, init = {}) => {
      const request: RecordedRequest = {
        url,
        method: init.method ?? 'GET',
        headers: new Headers(init.headers),
        body: init.body,
        init,
      };
      requests.push(request);
      return responder(request);
    },
    createObjectUrl: () => `blob:tomiza-test/${++blobCount}`,
    revokeObjectUrl: (url) => {
      revoked.push(url);
    },
    randomUuid: () => '3b241101-e2bb-4255-8caf-4136c566a962',
  };
  return { client: new ServiceApiClient(env), storage, requests, revoked };
}
