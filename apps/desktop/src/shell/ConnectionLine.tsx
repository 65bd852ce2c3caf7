import { Button } from '../ui';

export const CONNECTION_AWAY_TEXT = 'Canlı bağlantı koptu, yeniden bağlanılıyor...';

/** One quiet line at the sidebar's foot while the live connection is away, with a way to try at once. */
export function ConnectionLine({ onRetry }: { onRetry: () => void }) {
  return (
    <div
      role="status"
      data-part="connection-line"
      class="mx-3 mb-2 flex items-center justify-between gap-2 rounded-xl border border-line bg-surface-2 py-1 pl-3 pr-1 text-xs text-ink-muted"
    >
      <span>{CONNECTION_AWAY_TEXT}</span>
      <Button size="sm" variant="ghost" class="shrink-0 whitespace-nowrap" onClick={onRetry}>
        Şimdi dene
      </Button>
    </div>
  );
}
