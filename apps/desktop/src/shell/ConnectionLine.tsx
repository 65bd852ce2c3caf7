import { waitWords } from '../lib/format';
import { Button } from '../ui';

export const CONNECTION_AWAY_TEXT = 'Canlı bağlantı koptu, yeniden bağlanılıyor...';
/** While the next try waits out the time a busy service asked for. */
export const connectionBusyText = (waitMs: number) => `Sunucu şu an yoğun, canlı bağlantı ${waitWords(waitMs)} sonra yeniden denenecek...`;

/**
 * One quiet line at the sidebar's foot while the live connection is away, saying so (and how long a
 * busy service asked to wait), with a way to try at once.
 */
export function ConnectionLine({ onRetry, waitMs = null }: { onRetry: () => void; waitMs?: number | null }) {
  return (
    <div
      role="status"
      data-part="connection-line"
      class="mx-3 mb-2 flex items-center justify-between gap-2 rounded-xl border border-line bg-surface-2 py-1 pl-3 pr-1 text-xs text-ink-muted"
    >
      <span>{waitMs === null ? CONNECTION_AWAY_TEXT : connectionBusyText(waitMs)}</span>
      <Button size="sm" variant="ghost" class="shrink-0 whitespace-nowrap" onClick={onRetry}>
        Şimdi dene
      </Button>
    </div>
  );
}
