import { BrandMark } from '../ui';

/** The boot screen: the logo over one line of progress, and nothing else (the shell draws the backdrop). */
export function Splash({ text }: { text: string }) {
  return (
    <div class="relative flex h-full w-full flex-col items-center justify-center gap-4" data-screen="splash">
      <BrandMark size={54} />
      <p class="text-sm font-medium text-ink-muted" data-part="splash-text">
        {text}
      </p>
    </div>
  );
}
