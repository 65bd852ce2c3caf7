// The local parts of the message actions: the phrase swap, poll shares and the reaction toggle.

import type { MessageRecord } from '../../api/records';
import type { PollOption } from '../../api/endpoints';

/** The action bar's six quick reactions; the heart is U+2764 U+FE0F. */
export const messageQuickEmojis = ['👍', '❤️', '🔥', '😂', '🎮', '✨'] as const;

const WORD = String.raw`[A-Za-z0-9_]`;
const wholeWords = (alternatives: string) => new RegExp(`(?<!${WORD})(?:${alternatives})(?!${WORD})`, 'gi');

export const translationSwaps: ReadonlyArray<readonly [RegExp, string]> = [
  [wholeWords('gg'), 'iyi oyundu'],
  [wholeWords('hello|hi'), 'merhaba'],
  [wholeWords("let's go"), 'hadi başlayalım'],
  [wholeWords('nice try|nt'), 'iyi deneme'],
  [wholeWords('thank you|thanks'), 'teşekkürler'],
];

export function translatePhrases(content: string): string {
  let text = content;
  for (const [pattern, replacement] of translationSwaps) text = text.replace(pattern, replacement);
  return `[Çeviri TR]: ${text}`;
}

export function pollShare(option: Pick<PollOption, 'votes'>, totalVotes: number): number {
  return totalVotes > 0 ? Math.round((option.votes * 100) / totalVotes) : 0;
}

/** A press removes the own reaction when there is one, else adds it. */
export function reactionToggleAction(message: Pick<MessageRecord, 'reactions'>, emojiKey: string): 'add' | 'remove' {
  return message.reactions.some((r) => r.emoji_key === emojiKey && r.reacted_by_me) ? 'remove' : 'add';
}

export function oppositeAction(action: 'add' | 'remove'): 'add' | 'remove' {
  return action === 'add' ? 'remove' : 'add';
}
