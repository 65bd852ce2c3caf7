import { Button } from '../../ui';
import { balanceText, levelLine } from './questDisplay';
import type { GamificationRecord } from './questTypes';

export function LevelCard({ record, onClaimDaily }: { record: GamificationRecord; onClaimDaily(): Promise<void> }) {
  return (
    <section class="flex flex-wrap items-center gap-3 rounded-2xl border border-indigo-400/40 bg-[linear-gradient(135deg,rgba(99,102,241,0.2),rgba(139,92,246,0.1),transparent)] p-4">
      <div class="min-w-0 flex-1">
        <p class="font-display text-base font-extrabold text-ink">{levelLine(record)}</p>
        <p class="mt-0.5 text-xs text-ink-muted">
          {`🔥 ${record.streak_days} Günlük Giriş Serisi • Toplam Bakiye: `}
          <b class="text-live">{balanceText(record)}</b>
        </p>
      </div>
      <Button variant={record.claimed_today ? 'secondary' : 'primary'} disabled={record.claimed_today} onClick={onClaimDaily}>
        {record.claimed_today ? '✓ Günlük Ödül Alındı' : 'Günlük +50 💎 Topla'}
      </Button>
    </section>
  );
}
