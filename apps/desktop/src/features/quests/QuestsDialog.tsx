import { useState } from 'preact/hooks';
import { Dialog, TabPanel, Tabs } from '../../ui';
import { AimArenaPanel } from './AimArenaPanel';
import { LevelCard } from './LevelCard';
import { achievementLabel, dailyQuests, weeklyQuests } from './questDisplay';
import { QuestRow } from './QuestRow';
import type { QuestsTab } from './questTypes';
import { ReferralCard } from './ReferralCard';
import { useAimArena } from './useAimArena';
import { useQuestStore } from './questsContext';
import { useQuests } from './useQuests';

const TABS = [
  { id: 'daily' as const, label: '☀️ Günlük Görevler' },
  { id: 'weekly' as const, label: '📅 Haftalık Görevler' },
  { id: 'aim' as const, label: '🎯 Refleks & Aim Arenası (+45 💎)' },
];

export interface QuestsDialogProps {
  onRefreshMe(): Promise<void>;
  onClose(): void;
}

export function QuestsDialog({ onRefreshMe, onClose }: QuestsDialogProps) {
  const username = useQuestStore((s) => s.user?.username ?? null);
  const [tab, setTab] = useState<QuestsTab>('daily');
  const quests = useQuests(onRefreshMe);
  // The arena lives as long as the dialog: switching tabs lets a run finish and send its score.
  const aim = useAimArena(quests.afterAimScore);
  const { record } = quests;

  const questTab = () => {
    if (!record) return null;
    const daily = tab === 'daily';
    return (
      <div class="flex flex-col gap-4">
        <LevelCard record={record} onClaimDaily={quests.claimDaily} />
        <section>
          <h3 class="text-sm font-bold text-ink">{daily ? '☀️ Bugünün Görevleri' : '📅 Haftalık Görevler'}</h3>
          <p class="mb-2 text-xs text-ink-soft">
            {daily ? 'Her gün yenilenen hızlı T-Kristal ödülleri' : 'Haftalık hedefleri tamamlayıp toplu T-Kristal ve XP kazan'}
          </p>
          <ul class="flex flex-col gap-2">
            {(daily ? dailyQuests(record) : weeklyQuests(record)).map((quest) => (
              <QuestRow key={quest.id} quest={quest} kind={daily ? 'daily' : 'weekly'} onClaim={quests.claimQuest} />
            ))}
          </ul>
        </section>
        <section>
          <h3 class="mb-2 text-sm font-bold text-ink">Kazanılan Prestij & Başarım Rozetleri</h3>
          {record.achievements.length === 0 ? <p class="text-xs text-ink-soft" data-part="no-achievements">Henüz kazanılmış bir rozet yok.</p> : null}
          <div class="flex flex-wrap gap-1.5">
            {record.achievements.map((id) => (
              <span key={id} class="rounded-full bg-amber-500/15 px-2.5 py-1 text-[0.6875rem] font-bold text-warn ring-1 ring-amber-400/30">
                {achievementLabel(id)}
              </span>
            ))}
          </div>
        </section>
        <ReferralCard code={record.referral_code} username={username} />
      </div>
    );
  };

  return (
    <Dialog width="lg" name="quests" title="Günlük & Haftalık Görevler, Aim Arenası & T-Kristal (💎)" onClose={onClose}>
      <div class="mb-4 overflow-x-auto">
        <Tabs label="Görevler" idBase="quests" tabs={TABS} value={tab} onChange={setTab} />
      </div>
      <TabPanel idBase="quests" value={tab}>
        {tab === 'aim' ? (
          <AimArenaPanel arena={aim.arena} bestScore={record?.aim_best_score ?? 0} onStart={aim.start} onHit={aim.hit} />
        ) : (
          questTab()
        )}
      </TabPanel>
    </Dialog>
  );
}
