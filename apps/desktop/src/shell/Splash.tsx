import { BrandMark, Button } from '../ui';

/**
 * The boot screen: the logo over one line of progress, and nothing else (the shell draws the
 * backdrop), but a way to try at once while the boot waits for a service it cannot reach.
 */
export function Splash({ text, onRetry }: { text: string; onRetry?: (() => void) | null }) {
  return (
    <div class="relative flex h-full w-full flex-col items-center justify-center gap-4" data-screen="splash">
      <BrandMark size={54} />
      <p class="text-sm font-medium text-ink-muted" data-part="splash-text" role="status">
        {text}
      </p>
      {onRetry ? (
        <Button data-part="splash-retry" onClick={onRetry}>
          Şimdi dene
        </Button>
      ) : null}
    </div>
  );
}
