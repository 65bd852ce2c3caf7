import { describe, expect, it } from 'vitest';
import { ApiError } from '../../api/apiError';
import { failureText } from '../../api/apiError';
import { SIGN_IN_UNREACHABLE, classifySignInFailure, verificationEmailFromIdentifier } from './signInFailure';

describe('classifySignInFailure', () => {
  it.each([
    ['two-factor prompt after its prefix', new ApiError(401, 'totp_required', '2FA_REQUIRED: Kodu gir'), { kind: 'two-factor', prompt: 'Kodu gir' }],
    ['two-factor mark without a prompt', new ApiError(401, 'x', '2FA_REQUIRED'), { kind: 'two-factor', prompt: '2FA_REQUIRED' }],
    ['ban reason trimmed', new ApiError(403, 'banned', 'ACCOUNT_BANNED:  Hile kullanımı. '), { kind: 'banned', reason: 'Hile kullanımı.' }],
    ['unverified by its code, whatever the message', new ApiError(403, 'email_not_verified', 'Doğrula'), { kind: 'unverified' }],
    ['the ban mark wins over the unverified code', new ApiError(403, 'email_not_verified', 'ACCOUNT_BANNED: x'), { kind: 'banned', reason: 'x' }],
    ['refused credentials show their message', new ApiError(401, 'invalid_credentials', 'Şifre hatalı.'), { kind: 'refused', text: 'Şifre hatalı.' }],
    ['a mark in the middle is not a mark', new ApiError(400, 'x', 'Hata: 2FA_REQUIRED: y'), { kind: 'refused', text: 'Hata: 2FA_REQUIRED: y' }],
    ['a failing service refused nothing', new ApiError(502, 'http_error', 'Sunucu hatası (502)'), { kind: 'message', text: 'Sunucu hatası (502)' }],
    ['nor did a service asking to wait', new ApiError(429, 'rate_limited', 'Biraz bekle.'), { kind: 'message', text: 'Biraz bekle.' }],
    ['a network failure', new TypeError('Failed to fetch'), { kind: 'message', text: SIGN_IN_UNREACHABLE }],
  ])('%s', (_name, error, expected) => {
    expect(classifySignInFailure(error)).toEqual(expected);
  });
});

describe('verificationEmailFromIdentifier', () => {
  it.each([
    ['  ada@example.com ', 'ada@example.com'],
    ['ada', ''],
    [' ada ', ''],
  ])('%j gives %j', (identifier, email) => {
    expect(verificationEmailFromIdentifier(identifier)).toBe(email);
  });
});

describe('failureText', () => {
  it.each([
    [new ApiError(500, 'http_error', 'Sunucu hatası (500)'), 'Sunucu hatası (500)'],
    [new Error('boom'), 'Kod geçersiz.'],
  ])('%s', (error, text) => {
    expect(failureText(error, 'Kod geçersiz.')).toBe(text);
  });
});
