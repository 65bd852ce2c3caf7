import { describe, expect, it } from 'vitest';
import { ApiError, apiErrorFromAnswer, failureText } from './apiError';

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
