// Building blocks shared by the endpoint methods: the client they send through, safe paths,
// queries and JSON bodies.

import type { ApiRequest } from '../client';
import { decodeAnswer, decodeListAnswer, type Decoder } from '../decode';
import type { SessionTokens } from '../records';

/** The part of the service client that the endpoint methods use. */
export interface EndpointClient {
  apiRequest: ApiRequest;
  refreshSession(refreshToken: string): Promise<SessionTokens>;
}

/** Sign-in requests name this device to the service with these fixed values. */
export const DEVICE_NAME = 'Tomiza Windows Desktop';
export const DEVICE_PLATFORM = 'windows_desktop';

/** Requests made before or outside a signed-in session report a 401 at once. */
export const NO_REFRESH = false;

// Whole-segment dots are resolved away by the URL parser even when percent-encoded, and an
// empty segment lands on a different route: neither can be a parameter.
const PATH_CHANGING_SEGMENTS = new Set(['', '.', '..']);

/** One path parameter, percent-encoded so that no text can add, remove or climb segments. */
export function pathSegment(value: string | number): string {
  const text = String(value);
  if (PATH_CHANGING_SEGMENTS.has(text)) {
    throw new TypeError(`Geçersiz yol parametresi: "${text}"`);
  }
  return encodeURIComponent(text);
}

/** Template tag for service paths: every interpolated value is one encoded segment. */
export function servicePath(parts: TemplateStringsArray, ...params: Array<string | number>): string {
  return parts.reduce(
    (path, part, index) => path + part + (index < params.length ? pathSegment(params[index]) : ''),
    '',
  );
}

/** The path followed by "?" and the query; entries whose value is undefined are left out. */
export function withQuery(path: string, query: Record<string, string | number | undefined>): string {
  const params = new URLSearchParams();
  for (const [key, value] of Object.entries(query)) {
    if (value !== undefined) params.append(key, String(value));
  }
  return `${path}?${params.toString()}`;
}

export function get(): RequestInit {
  return { method: 'GET' };
}

/** A request without a body. */
export function send(method: 'POST' | 'PUT' | 'PATCH' | 'DELETE'): RequestInit {
  return { method };
}

/** A request with a JSON body; keys whose value is undefined are left out of the text. */
export function sendJson(method: 'POST' | 'PUT' | 'PATCH' | 'DELETE', body: object): RequestInit {
  return { method, body: JSON.stringify(body) };
}

/** Text fields that the service takes only when filled in. */
export function unlessEmpty(text: string | null | undefined): string | undefined {
  return text ? text : undefined;
}

/** Decodes an answer where it enters; an answer that is not its shape fails like a refused request. */
export function decoded<T>(shape: string, decoder: Decoder<T>): (answer: unknown) => T {
  return (answer) => decodeAnswer(shape, decoder, answer);
}

/** Decodes a list answer: the records that do not decode are left out and logged once. */
export function decodedList<T>(shape: string, decoder: Decoder<T>): (answer: unknown) => T[] {
  return (answer) => decodeListAnswer(shape, decoder, answer);
}
