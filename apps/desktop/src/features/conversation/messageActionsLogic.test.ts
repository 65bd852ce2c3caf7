import { describe, expect, it } from 'vitest';
import { pollShare, reactionToggleAction, translatePhrases } from './messageActionsLogic';

describe('translatePhrases', () => {
  it.each([
    ['GG thanks', '[Çeviri TR]: iyi oyundu teşekkürler'],
    ['no phrase here', '[Çeviri TR]: no phrase here'],
    ["Hi! Let's go, nice try", '[Çeviri TR]: merhaba! hadi başlayalım, iyi deneme'],
    ['eggs and nth_gg hint', '[Çeviri TR]: eggs and nth_gg hint'],
    ['thank you NT', '[Çeviri TR]: teşekkürler iyi deneme'],
  ])('%s', (content, shown) => {
    expect(translatePhrases(content)).toBe(shown);
  });
});

describe('pollShare', () => {
  it.each([
    [0, 0, 0],
    [1, 3, 33],
    [2, 3, 67],
    [3, 3, 100],
  ])('%i of %i', (votes, total, share) => {
    expect(pollShare({ votes }, total)).toBe(share);
  });
});

describe('reactionToggleAction', () => {
  it('removes only the own reaction', () => {
    const message = { reactions: [{ emoji_key: '🔥', count: 2, reacted_by_me: true }, { emoji_key: '👍', count: 1, reacted_by_me: false }] };
    expect(reactionToggleAction(message, '🔥')).toBe('remove');
    expect(reactionToggleAction(message, '👍')).toBe('add');
    expect(reactionToggleAction(message, '✨')).toBe('add');
  });
});
