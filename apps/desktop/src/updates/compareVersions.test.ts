import { describe, expect, it } from 'vitest';
import { compareVersions } from './compareVersions';

describe('compareVersions', () => {
  it.each([
    ['v0.3.1', '0.3.1', 0],
    ['V0.3.1', '0.3.1', 0],
    ['0.3.1-beta', '0.3.1', 0],
    ['1.2', '1.2.0', 0],
    ['1.2.3.9', '1.2.3', 0],
    ['abc', '0.0.0', 0],
    ['', '0.0.0', 0],
    ['1.2.10', '1.2.9', 1],
    ['2', '1.9.9', 1],
    ['0.3.0', '0.3.1', -1],
    ['0.10.0', '0.9.99', 1],
    ['1.2rc3.4', '1.2.4', 0],
    ['vv1.0.0', '0.0.1', -1],
    ['1-2-3', '1.2.3', 0],
  ])('%j against %j has the sign %d', (a, b, sign) => {
    expect(Math.sign(compareVersions(a, b))).toBe(sign);
    expect(Math.sign(compareVersions(b, a))).toBe(-sign || 0);
  });
});
