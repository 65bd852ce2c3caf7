import { describe, expect, it } from 'vitest';
import { formatCountdown, formatCrystals } from './crystals';

describe('formatCrystals', () => {
  it.each([
    [1500, '💎 1.500 T-Kristal'],
    [0, '💎 0 T-Kristal'],
    [999, '💎 999 T-Kristal'],
    [1_234_567, '💎 1.234.567 T-Kristal'],
  ])('%d crystals read %j, never divided by 100', (amount, text) => {
    expect(formatCrystals(amount)).toBe(text);
  });
});

describe('formatCountdown', () => {
  it.each([
    [3599, '0 saat 59 dk'],
    [86_399, '23 saat 59 dk'],
    [86_400, '1 gün 0 saat'],
    [3 * 86_400 + 5 * 3600 + 59 * 60, '3 gün 5 saat'],
    [-30, '0 saat 0 dk'],
    [119.9, '0 saat 1 dk'],
    [Number.NaN, '0 saat 0 dk'],
  ])('%d seconds read %j', (seconds, text) => {
    expect(formatCountdown(seconds)).toBe(text);
  });
});
