import { describe, expect, it } from 'vitest';
import { CHEST_TICK_MS, chestMinutesLeft, chestReady, chestTitle, nextChestProgress } from './activityChest';

describe('activity chest', () => {
  it.each([
    [0, 'Aktiflik Sandığı (%0)', 15, false],
    [450, 'Aktiflik Sandığı (%50)', 8, false],
    [835, 'Aktiflik Sandığı (%93)', 2, false],
    [840, '🎁 Sadakat Sandığı Hazır! Tıkla ve +25 💎 T-Kristal Topla!', 1, true],
    [900, '🎁 Sadakat Sandığı Hazır! Tıkla ve +25 💎 T-Kristal Topla!', 1, true],
  ])('at %i: %s, %i min left, claimable %s', (progress, title, minutes, ready) => {
    expect([chestTitle(progress), chestMinutesLeft(progress), chestReady(progress)]).toEqual([title, minutes, ready]);
  });

  it('ticking from empty, it can be claimed after 14 minutes and fills no further after 15', () => {
    const afterMinutes = (minutes: number) => {
      let progress = 0;
      for (let tick = 0; tick < (minutes * 60_000) / CHEST_TICK_MS; tick += 1) progress = nextChestProgress(progress);
      return progress;
    };
    expect([13.9, 14].map((minutes) => chestReady(afterMinutes(minutes)))).toEqual([false, true]);
    expect(afterMinutes(60)).toBe(afterMinutes(15));
  });
});
