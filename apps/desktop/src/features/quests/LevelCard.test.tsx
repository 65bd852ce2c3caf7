import { act } from 'preact/test-utils';
import { describe, expect, it, vi } from 'vitest';
import type { GamificationRecord } from './questTypes';
import { renderUi } from '../../testing';
import { LevelCard } from './LevelCard';

const record = (claimed_today: boolean): GamificationRecord => ({ level: 4, xp: 120, next_level_xp: 500, streak_days: 2, crystals: 12500, claimed_today, achievements: [], referral_code: 'R' });

describe('LevelCard', () => {
  it('keeps the focus on the daily button once the reward is claimed, which then says so and takes no press', () => {
    const claim = vi.fn(async () => undefined);
    const ui = renderUi(<LevelCard record={record(false)} onClaimDaily={claim} />);
    const button = ui.find<HTMLButtonElement>('button')!;
    act(() => button.focus());
    ui.click(button);
    ui.rerender(<LevelCard record={record(true)} onClaimDaily={claim} />);
    expect(ui.find('button')).toBe(button);
    expect(button.textContent).toBe('✓ Günlük Ödül Alındı');
    // A disabled button cannot hold the focus: the engine moves it to the page.
    expect(button.disabled).toBe(false);
    expect(button.getAttribute('aria-disabled')).toBe('true');
    expect(document.activeElement).toBe(button);
    ui.click(button);
    expect(claim).toHaveBeenCalledTimes(1);
  });
});
