import { useState } from 'preact/hooks';

export function SpoilerText({ text }: { text: string }) {
  const [shown, setShown] = useState(false);
  return (
    <button
      type="button"
      data-part="spoiler"
      aria-pressed={shown}
      title={shown ? 'Gizle' : 'Spoiler — Görmek için tıkla'}
      class={`t-smooth mx-px inline rounded px-1 align-baseline ${
        shown ? 'bg-surface-2 text-inherit' : 'select-none bg-line-strong text-transparent'
      }`}
      onClick={() => setShown((s) => !s)}
    >
      {text}
    </button>
  );
}
