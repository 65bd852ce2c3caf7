import { describe, expect, it } from 'vitest';
import { ApiError, apiErrorFromAnswer, failureText, isServiceAnswer, retryAfterOf } from './apiError';

describe('failureText', () => {
  it.each([
    ['the service message', new ApiError(409, 'taken', 'Bu ad alınmış.'), 'Bu ad alınmış.'],
    ['a service error without words', new ApiError(500, 'http_error', ''), 'Kaydedilemedi.'],
    ['a network failure', new TypeError('Failed to fetch'), 'Kaydedilemedi.'],
    ['a thrown text', 'boom', 'Kaydedilemedi.'],
    ['nothing', undefined, 'Kaydedilemedi.'],
  ])('%s', (_case, error, words) => {
    expect(failureText(error, 'Kaydedilemedi.')).toBe(words);
  });

  it('an unreadable error body still gives the status-based words', () => {
    expect(failureText(apiErrorFromAnswer(502, '<html>'), 'Kaydedilemedi.')).toBe('Sunucu hatası (502)');
  });
});

describe('what a failure says of the service', () => {
  it.each([
    ['a refusal', new ApiError(404, 'not_found', 'Yok.', 30_000), true, null],
    ['a busy service that named its wait', new ApiError(503, 'busy', '', 30_000), false, 30_000],
    ['too many requests, with a wait', new ApiError(429, 'rate_limited', '', 5_000), false, 5_000],
    ['a failing service without a wait', new ApiError(502, 'http_error', ''), false, null],
    ['no answer at all', new TypeError('Failed to fetch'), false, null],
  ])('%s: answered %s, wait %s', (_name, error, answered, wait) => {
    expect(isServiceAnswer(error)).toBe(answered);
    expect(retryAfterOf(error)).toBe(wait);
  });
});
