import { describe, expect, it } from 'vitest';
import { foldText, foldedMatcher } from './foldText';

describe('foldText', () => {
  it.each([
    ['SCRİM', 'scrim'],
    ['scrım', 'scrim'],
    ['IŞIK', 'işik'],
    ['İstanbul', 'istanbul'],
    // A capital I written as I plus a combining dot, as some keyboards and pastes produce it.
    ['I\u0307zmir', 'izmir'],
    ['Çağrı ÖZEL ŞÜ', 'çağri özel şü'],
  ])('%s → %s', (text, folded) => {
    expect(foldText(text)).toBe(folded);
  });
});

describe('foldedMatcher', () => {
  it.each([
    ['SCRİM', 'Bu akşam scrim var', true],
    ['scrim', 'BU AKŞAM SCRİM VAR', true],
    ['ılık', 'Ilık bir gün', true],
    ['  gen ', 'genel-sohbet', true],
    ['ışık', 'işik', true],
    // Only the i-letters are folded: other Turkish letters stay themselves.
    ['ışık', 'isik', false],
    ['ş', 'sakin', false],
    ['rank', 'scrim', false],
    ['anything', null, false],
  ])('query %j in %j → %s', (query, text, expected) => {
    expect(foldedMatcher(query)(text)).toBe(expected);
  });

  it.each(['', '   '])('a blank query %j matches every text, even none', (query) => {
    const matches = foldedMatcher(query);
    expect([matches('scrim'), matches(''), matches(undefined)]).toEqual([true, true, true]);
  });
});
