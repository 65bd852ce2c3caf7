import { describe, expect, it } from 'vitest';
import { fakeEndpoints, makeStore, renderUi, settle, untiedTabs } from '../../testing';
import { createQuestActions } from './questActions';
import { QuestActionsContext } from './questsContext';
import { QuestsDialog } from './QuestsDialog';
import type { GamificationRecord } from './questTypes';

const record: GamificationRecord = { level: 4, xp: 120, next_level_xp: 500, streak_days: 2, crystals: 12500, claimed_today: false, achievements: [], referral_code: 'R' };

describe('quests dialog', () => {
  it('ties each tab to the panel it shows', async () => {
    const actions = createQuestActions({
      api: fakeEndpoints({ getGamification: async () => record }),
      store: makeStore().store,
      copyText: async () => true,
      friendLink: (username) => `https://t.test/?friend=${username}`,
      now: () => 0,
      random: () => 0.5,
    });
    const ui = renderUi(
      <QuestActionsContext.Provider value={actions}>
        <QuestsDialog onRefreshMe={async () => undefined} onClose={() => undefined} />
      </QuestActionsContext.Provider>,
    );
    await settle();
    expect(ui.find('[role="tabpanel"] h3')?.textContent).toBe('☀️ Bugünün Görevleri');
    expect(untiedTabs(ui.host)).toEqual([]);
  });
});
