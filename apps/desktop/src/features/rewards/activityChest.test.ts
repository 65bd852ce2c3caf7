import { describe, expect, it } from 'vitest';
import { chestMinutesLeft, chestReady, chestTitle, nextChestProgress } from './activityChest';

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

  it('grows by 5 up to 900', () => {
    expect([nextChestProgress(0), nextChestProgress(897), nextChestProgress(900)]).toEqual([5, 900, 900]);
  });
});
