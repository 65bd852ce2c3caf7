import Gavel from 'lucide-react/icons/gavel';
import Scale from 'lucide-react/icons/scale';
import { Button, EmptyState, itemName } from '../../ui';
import type { AppealDecision } from '../../api/endpoints';
import type { BanAppealRecord } from './moderationTypes';
import { appealButtonSuffixes, appealHeading, appealStatusPill, isServerAppeal, offendingLines } from './staffDisplay';
import { TONE_PILL } from './toneClasses';

function RulesBox() {
  return (
    <p class="rounded-2xl border border-amber-400/40 bg-amber-500/10 p-4 text-xs leading-relaxed text-ink">
      <b>⚖️ Tomiza Güvenlik Asistanı & Ban İtiraz Kuralları:</b>
      {' Talebi '}
      <b>onaylarsanız</b>
      {' kullanıcı normal akışa döner; sunucu talebiyse sunucu yeniden açılır fakat '}
      <b>tüm eski sohbet geçmişi kalıcı olarak sıfırlanır</b>
      {'. Talebi '}
      <b>reddederseniz</b>
      {' sunucu kalıcı olarak yok edilir ve başvuranın e-postası '}
      <b>kalıcı kara listeye (blacklist)</b>
      {' alınır!'}
    </p>
  );
}

function AppealCard({ appeal, onDecide }: { appeal: BanAppealRecord; onDecide(appeal: BanAppealRecord, decision: AppealDecision): Promise<void> }) {
  const pill = appealStatusPill(appeal.status);
  const flagged = offendingLines(appeal);
  const suffix = appealButtonSuffixes(appeal);
  const approve = `✓ Banı Aç ${suffix.approve}`.trimEnd();
  const reject = `✕ Reddet ${suffix.reject}`;
  const applicant = `@${appeal.applicant_username}`;
  return (
    <article data-appeal={appeal.applicant_username} class="flex flex-col gap-2.5 rounded-2xl border border-line bg-surface-2 p-4">
      <div class="flex flex-wrap items-center justify-between gap-2">
        <p class="flex flex-wrap items-center gap-1.5 text-sm text-ink">
          <Gavel size={15} className={isServerAppeal(appeal) ? 'text-info' : 'text-warn'} />
          <b>{appealHeading(appeal)}</b>
          <span class="text-ink-muted">{` • @${appeal.applicant_username} (${appeal.applicant_email})`}</span>
        </p>
        <span class={`rounded-full px-2.5 py-0.5 text-[0.6875rem] font-bold ${TONE_PILL[pill.tone]}`}>{pill.text}</span>
      </div>
      <p class="text-xs font-semibold text-danger">{`Ban Sebebi: ${appeal.ban_reason}`}</p>
      {flagged.length > 0 ? (
        <div class="rounded-xl border border-rose-400/30 bg-rose-500/10 p-3">
          <p class="mb-1 text-xs font-bold text-danger">🤖 Güvenlik Asistanının Yakaladığı Suç / İhlal Mesajları:</p>
          {flagged.map((line, index) => (
            <p key={index} class="font-mono text-xs text-ink">
              {line}
            </p>
          ))}
        </div>
      ) : null}
      <div class="rounded-xl bg-surface p-3">
        <p class="mb-1 text-xs font-bold text-ink-muted">📝 Başvuranın Savunması / Ban Açma Talebi:</p>
        <p class="whitespace-pre-wrap text-sm text-ink">{appeal.appeal_message}</p>
      </div>
      {appeal.status === 'pending' ? (
        <div class="flex flex-wrap gap-2">
          <Button size="sm" variant="success" aria-label={itemName(approve, applicant)} onClick={() => onDecide(appeal, 'approve')}>
            {approve}
          </Button>
          <Button size="sm" variant="danger" aria-label={itemName(reject, applicant)} onClick={() => onDecide(appeal, 'reject')}>
            {reject}
          </Button>
        </div>
      ) : null}
    </article>
  );
}

export function AppealsTab({
  appeals,
  onDecide,
}: {
  appeals: BanAppealRecord[];
  onDecide(appeal: BanAppealRecord, decision: AppealDecision): Promise<void>;
}) {
  return (
    <div class="flex flex-col gap-3">
      <RulesBox />
      {appeals.length === 0 ? (
        <EmptyState icon={<Scale size={28} />}>Bekleyen ban açma talebi bulunmuyor.</EmptyState>
      ) : (
        appeals.map((appeal) => <AppealCard key={appeal.id} appeal={appeal} onDecide={onDecide} />)
      )}
    </div>
  );
}
