import { describe, expect, it } from 'vitest';
import { namesHidingText, renderUi, repeatedButtonNames } from '../../testing';
import { QuestRow } from './QuestRow';
import type { QuestEntry } from './questTypes';

const quest = (id: string, title: string): QuestEntry => ({ id, icon: '🎯', title, description: '', progress: 5, target: 5, reward_crystals: 100, claimable: true });

describe('QuestRow', () => {
  it('names the quest each claim button takes the reward of, after the words it shows', () => {
    const ui = renderUi(
      <ul>
        <QuestRow kind="weekly" quest={quest('q1', '5 Maç Kazan')} />
        <QuestRow kind="weekly" quest={quest('q2', 'Sesli Kanalda 1 Saat')} />
      </ul>,
    );
    expect(ui.findAll('button').map((b) => b.getAttribute('aria-label'))).toEqual(['🏆 +100 💎 Ödülü Al: 5 Maç Kazan', '🏆 +100 💎 Ödülü Al: Sesli Kanalda 1 Saat']);
    expect(repeatedButtonNames(ui.host)).toEqual([]);
    expect(namesHidingText(ui.host)).toEqual([]);
  });
});
