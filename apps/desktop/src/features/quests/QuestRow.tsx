import { Button, itemName } from '../../ui';
import { dailyQuestStatus, questPercent, weeklyQuestStatus } from './questDisplay';
import type { QuestEntry } from './questTypes';

export interface QuestRowProps {
  quest: QuestEntry;
  kind: 'daily' | 'weekly';
  onClaim?(questId: string): Promise<void>;
}

const BAR = {
  daily: 'bg-amber-400 bg-[linear-gradient(90deg,#fbbf24,#34d399)]',
  weekly: 'bg-indigo-400 bg-[linear-gradient(90deg,#818cf8,#34d399)]',
};

export function QuestRow({ quest, kind, onClaim }: QuestRowProps) {
  const percent = questPercent(quest);
  const daily = kind === 'daily' ? dailyQuestStatus(quest) : null;
  const weekly = kind === 'weekly' ? weeklyQuestStatus(quest) : null;
  return (
    <li data-quest={quest.id} class="rounded-xl border border-line bg-surface-2 p-3">
      <div class="flex items-start gap-3">
        <span class="grid h-9 w-9 shrink-0 place-items-center rounded-lg bg-surface text-lg" aria-hidden="true">
          {quest.icon}
        </span>
        <div class="min-w-0 flex-1">
          <p class="text-sm font-bold text-ink">{quest.title}</p>
          <p class="text-xs text-ink-soft">{quest.description}</p>
        </div>
        {weekly?.claimable ? (
          <Button size="sm" variant="success" class="animate-pulse" aria-label={itemName(weekly.text, quest.title)} onClick={() => onClaim?.(quest.id)}>
            {weekly.text}
          </Button>
        ) : (
          <span class={`shrink-0 text-xs font-bold ${daily?.done ? 'text-live' : 'text-ink-muted'}`}>{daily?.text ?? weekly?.text}</span>
        )}
      </div>
      <div class="mt-2.5 h-1.5 overflow-hidden rounded-full bg-surface" role="progressbar" aria-label={quest.title} aria-valuenow={percent} aria-valuemin={0} aria-valuemax={100}>
        <div class={`h-full rounded-full ${BAR[kind]}`} style={{ width: `${percent}%` }} />
      </div>
    </li>
  );
}
