// The canned reactions of the GIF panel and the emoji picker's sets.

import { foldText } from '../../../lib/foldText';

export interface GamerReaction {
  id: string;
  tag: string;
  label: string;
  text: string;
}

export const gamerReactions: readonly GamerReaction[] = [
  { id: 'gg', tag: 'gg zafer', label: '🏆 EFSANE GG! ZAFER!', text: '🏆✨ **GG EZ! HARİKA OYUNDU!** 🔥🎮' },
  { id: 'clutch', tag: 'clutch ace', label: '⚡ 1v5 CLUTCH!', text: '⚡🎯 **1v5 CLUTCH GELDİ!** 🤯🔥' },
  { id: 'hype', tag: 'hype dans', label: '🎉 HYPE ZAMANI', text: '🎉🚀 **TAKIM TOPLANIYOR, HYPE!** 🎧🔥' },
  { id: 'laugh', tag: 'gülme komik', label: '🤣 KOPTUM', text: '🤣💀 **BU NEYDİ BÖYLE?!** 😂' },
  { id: 'nt', tag: 'nt nice try', label: '🫡 İYİ DENEME (NT)', text: '🫡💙 **NT! Bir sonraki el bizim!** 💪' },
  { id: 'afk', tag: 'afk mola çay', label: '☕ 2 DK MOLA', text: '☕⏳ **2 dakika su/çay molası, hemen geliyorum!**' },
];

/** Blank search shows all; otherwise the untrimmed text must occur in the tag or the label, folded the Turkish way. */
export function matchingReactions(search: string): readonly GamerReaction[] {
  if (search.trim() === '') return gamerReactions;
  // The text is not trimmed here: a trailing space narrows the search to whole tags.
  const needle = foldText(search);
  return gamerReactions.filter((r) => foldText(r.tag).includes(needle) || foldText(r.label).includes(needle));
}

export interface EmojiSet {
  id: string;
  label: string;
  emojis: readonly string[];
}

const list = (text: string) => text.split(' ');

export const emojiSets: readonly EmojiSet[] = [
  { id: 'popular', label: 'Popüler', emojis: list('😊 😂 🤣 ❤️ 🔥 👍 🙏 ✨ 🎉 😍 🥰 😎 🤝 💯 🚀 🎮 🥳 🤩 🙌 👏 💪 🫡 🤍 💜') },
  {
    id: 'faces',
    label: 'Yüzler',
    emojis: list('😀 😃 😄 😁 😆 😅 🙂 🙃 😉 😌 😋 😛 😜 🤪 🤨 🧐 🤓 😏 🥳 🫠 🤔 🫢 🤫 😴 🤯 😱 🥺 😢 😭 😤 😡 🥶 🥵 🤠 👻 🤖'),
  },
  {
    id: 'gestures',
    label: 'El & Kalp',
    emojis: list('👍 👎 👌 🤌 ✌️ 🤞 🤟 🤘 🤙 👋 🤚 🖐️ 👏 🙌 🫶 🤝 🙏 💪 ❤️ 🧡 💛 💚 💙 💜 🖤 🤍 💔 ❤️‍🔥 💖 💘'),
  },
  { id: 'gaming', label: 'Oyun & Kutlama', emojis: list('🎮 🕹️ 🎧 🎤 🏆 🥇 🎯 🎲 ⚡ 🔥 💥 ✨ 🌟 🎉 🎊 🎁 🍕 🍔 🍟 ☕ 🍿 🚀 🛸 💎') },
  { id: 'symbols', label: 'Semboller', emojis: list('✅ ❌ ⚠️ ❓ ❗ 💯 🔔 📌 📎 🔒 🔑 💡 📢 💬 💭 🕒 ⭐ 🌙 ☀️ 🌈 ❄️ 🍀 🎵 🎶') },
];

/** A selection that names no set shows the first set. */
export function selectedEmojiSet(id: string): EmojiSet {
  return emojiSets.find((set) => set.id === id) ?? emojiSets[0];
}
