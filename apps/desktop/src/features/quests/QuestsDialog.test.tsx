import { describe, expect, it } from 'vitest';
import { fakeEndpoints, makeStore, renderUi, settle, untiedTabs } from '../../testing';
import { createQuestActions } from './questActions';
import { QuestActionsContext } from './questsContext';
import { QuestsDialog } from './QuestsDialog';
import type { GamificationRecord } from './questTypes';

const record: GamificationRecord = { level: 4, xp: 120, next_level_xp: 500, streak_days: 2, crystals: 12500, claimed_today: false, achievements: [], referral_code: 'R' };

async function showDialog(shown: GamificationRecord) {
  const actions = createQuestActions({
    api: fakeEndpoints({ getGamification: async () => shown }),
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
  return ui;
}

describe('quests dialog', () => {
  it.each([
    ['none earned: says so under the heading', [], ['Henüz kazanılmış bir rozet yok.']],
    ['some earned: their pills', ['ilk_kan'], ['🏅 ILK KAN']],
  ])('achievements, %s', async (_name, achievements, texts) => {
    const ui = await showDialog({ ...record, achievements });
    const section = [...ui.host.querySelectorAll('section')].find((s) => s.querySelector('h3')?.textContent === 'Kazanılan Prestij & Başarım Rozetleri');
    expect([...(section?.querySelectorAll('p, span') ?? [])].map((e) => e.textContent)).toEqual(texts);
  });

  it('ties each tab to the panel it shows', async () => {
    const ui = await showDialog(record);
    expect(ui.find('[role="tabpanel"] h3')?.textContent).toBe('☀️ Bugünün Görevleri');
    expect(untiedTabs(ui.host)).toEqual([]);
  });
});
