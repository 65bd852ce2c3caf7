import { describe, expect, it } from 'vitest';
import { emojiSets, matchingReactions, selectedEmojiSet } from './toolData';

describe('matchingReactions', () => {
  it.each([
    ['', ['gg', 'clutch', 'hype', 'laugh', 'nt', 'afk']],
    ['clutch', ['clutch']],
    ['NT', ['nt']],
    ['çay', ['afk']],
    ['gg  ', []],
  ])('%j', (search, ids) => {
    expect(matchingReactions(search).map((r) => r.id)).toEqual(ids);
  });
});

describe('emojiSets', () => {
  it('holds the listed counts and the multi-code-point entries exactly', () => {
    expect(emojiSets.map((s) => s.emojis.length)).toEqual([24, 36, 30, 24, 24]);
    const codePoints = (e: string) => Array.from(e, (c) => c.codePointAt(0)?.toString(16));
    expect(codePoints(emojiSets[0].emojis[3])).toEqual(['2764', 'fe0f']);
    expect(codePoints(emojiSets[2].emojis[27])).toEqual(['2764', 'fe0f', '200d', '1f525']);
    expect(codePoints(emojiSets[3].emojis[1])).toEqual(['1f579', 'fe0f']);
  });

  it('falls back to the first set', () => {
    expect(selectedEmojiSet('nope').id).toBe('popular');
    expect(selectedEmojiSet('gaming').label).toBe('Oyun & Kutlama');
  });
});
