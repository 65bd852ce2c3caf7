// The activity chest: it counts signed-in seconds and can be claimed for crystals when nearly full.

export const CHEST_TICK_MS = 5_000;
export const CHEST_STEP = 5;
export const CHEST_FULL = 900;
export const CHEST_CLAIMABLE = 840;

export function chestReady(progress: number): boolean {
  return progress >= CHEST_CLAIMABLE;
}

export function chestTitle(progress: number): string {
  if (chestReady(progress)) return '🎁 Sadakat Sandığı Hazır! Tıkla ve +25 💎 T-Kristal Topla!';
  return `Aktiflik Sandığı (%${Math.round((progress / CHEST_FULL) * 100)})`;
}

/** Whole minutes until the chest is full, rounded up, at least 1. */
export function chestMinutesLeft(progress: number): number {
  return Math.max(1, Math.ceil((CHEST_FULL - progress) / 60));
}

export function nextChestProgress(progress: number): number {
  return Math.min(CHEST_FULL, progress + CHEST_STEP);
}
