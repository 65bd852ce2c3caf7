// Crystal amounts and countdowns as the market writes them.

import { groupedNumber } from '../../lib/format';

/** "💎 1.500 T-Kristal" for 1500: grouped the Turkish way, never divided by 100. */
export function formatCrystals(amount: number): string {
  return `💎 ${groupedNumber(amount)} T-Kristal`;
}

/** Days and hours past a day, else hours and minutes: 3599 gives "0 saat 59 dk". */
export function formatCountdown(seconds: number): string {
  const s = Math.max(0, Math.floor(Number.isFinite(seconds) ? seconds : 0));
  const days = Math.floor(s / 86_400);
  const hours = Math.floor((s % 86_400) / 3_600);
  const minutes = Math.floor((s % 3_600) / 60);
  return days > 0 ? `${days} gün ${hours} saat` : `${hours} saat ${minutes} dk`;
}
