import ShieldCheck from 'lucide-react/icons/shield-check';
import type { AuditChainVerdict } from '../../api/endpoints';
import { downloadJson } from '../../lib/downloadJson';
import { Button } from '../../ui';
import type { AuditLogEntry } from './moderationTypes';
import { auditFileName, shortHash, verdictLine } from './staffDisplay';

export interface AuditTabProps {
  entries: AuditLogEntry[];
  verdict: AuditChainVerdict | null;
  onVerify(): Promise<void>;
}

export function AuditTab({ entries, verdict, onVerify }: AuditTabProps) {
  return (
    <div class="flex flex-col gap-3">
      <section class="flex flex-wrap items-center gap-3 rounded-2xl border border-emerald-400/40 bg-[linear-gradient(135deg,rgba(16,185,129,0.15),transparent)] p-4">
        <ShieldCheck size={22} className="shrink-0 text-live" />
        <div class="min-w-0 flex-1">
          <h3 class="text-sm font-bold text-ink">5651 SHA-256 Erişim Kayıt Zinciri Doğrulaması</h3>
          {verdict ? (
            <p data-part="verdict" class={`mt-0.5 font-mono text-xs font-bold ${verdict.intact ? 'text-live' : 'text-danger'}`}>
              {verdictLine(verdict)}
            </p>
          ) : null}
        </div>
        <Button size="sm" variant="success" onClick={onVerify}>
          Zinciri Doğrula
        </Button>
        {entries.length > 0 ? (
          <Button size="sm" onClick={() => downloadJson(auditFileName(new Date()), entries)}>
            JSON İndir
          </Button>
        ) : null}
      </section>
      {entries.length > 0 ? (
        <ul class="flex flex-col gap-1">
          {entries.map((entry) => (
            <li key={entry.id} class="flex items-center gap-3 rounded-lg bg-surface-2 px-3 py-2 font-mono text-xs">
              <p class="min-w-0 flex-1 truncate text-ink-muted">
                <b class="text-accent-text">{`#${entry.id}`}</b> <b class="text-ink">{entry.event_type}</b>
                {` • ${entry.metadata}`}
              </p>
              <span class="shrink-0 text-ink-soft">{shortHash(entry.entry_hash)}</span>
            </li>
          ))}
        </ul>
      ) : null}
    </div>
  );
}
