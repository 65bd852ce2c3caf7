import Flag from 'lucide-react/icons/flag';
import { Button, EmptyState, itemName } from '../../ui';
import type { ReportAction } from '../../api/endpoints';
import type { ModerationReport } from './moderationTypes';
import { reportActionsFor } from './staffRows';
import { reportHead, reporterLine } from './staffDisplay';

export function ReportsTab({
  reports,
  onAct,
}: {
  reports: ModerationReport[];
  onAct(report: ModerationReport, action: ReportAction): Promise<void>;
}) {
  if (reports.length === 0) return <EmptyState icon={<Flag size={28} />}>Açık moderasyon bildirimi bulunmuyor.</EmptyState>;
  return (
    <div class="flex flex-col gap-3">
      {reports.map((report) => (
        <article key={report.id} data-report={report.id} class="flex flex-col gap-2 rounded-2xl border border-line bg-surface-2 p-4">
          <div class="flex flex-wrap items-center justify-between gap-2">
            <b class="text-sm text-ink">{reportHead(report)}</b>
            <span class="text-xs text-ink-soft">{reporterLine(report)}</span>
          </div>
          {report.description ? <p class="text-sm text-ink-muted">{report.description}</p> : null}
          {report.reported_content_preview ? (
            <p class="rounded-xl bg-surface p-3 text-sm text-ink">
              <b>Şikayet Edilen İçerik:</b> {report.reported_content_preview}
            </p>
          ) : null}
          <div class="flex flex-wrap gap-2">
            {reportActionsFor(report).map((row) => (
              <Button
                key={row.action}
                size="sm"
                variant={row.action === 'warn' ? 'secondary' : 'danger'}
                aria-label={itemName(row.label, `${reportHead(report)}, ${reporterLine(report)}`)}
                onClick={() => onAct(report, row.action)}
              >
                {row.label}
              </Button>
            ))}
          </div>
        </article>
      ))}
    </div>
  );
}
