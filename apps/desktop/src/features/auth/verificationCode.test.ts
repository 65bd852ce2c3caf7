import { describe, expect, it } from 'vitest';
import { filterVerificationCode, isCompleteVerificationCode } from './verificationCode';

describe('verification code field', () => {
  it.each([
    ['123456', '123456', true],
    ['12-34 56', '123456', true],
    ['Kod: 1a2b3c4d5e6f', '123456', true],
    ['1234567890', '123456', true],
    ['12345', '12345', false],
    ['abc', '', false],
    ['١٢٣٤٥٦', '', false], // digits of other scripts are not code digits
  ])('%j becomes %j (complete: %s)', (typed, kept, complete) => {
    expect(filterVerificationCode(typed)).toBe(kept);
    expect(isCompleteVerificationCode(filterVerificationCode(typed))).toBe(complete);
  });
});
