import { useState } from 'preact/hooks';
import { SPOKEN_SPOILER } from './richTextParse';

/**
 * Hidden words on a button that shows them. Until it is pressed the words are hidden from the ear
 * as from the eye: the button is read as hidden text, not as what it hides.
 */
export function SpoilerText({ text }: { text: string }) {
  const [shown, setShown] = useState(false);
  return (
    <button
      type="button"
      data-part="spoiler"
      aria-pressed={shown}
      title={shown ? 'Gizle' : 'Spoiler — Görmek için tıkla'}
      class={`t-smooth mx-px inline rounded px-1 align-baseline ${
        // Hidden, it keeps its own colours under forced colours too, which would draw its words in the text colour.
        shown ? 'bg-surface-2 text-inherit' : 'select-none bg-line-strong text-transparent [forced-color-adjust:none]'
      }`}
      onClick={() => setShown((s) => !s)}
    >
      {shown ? (
        text
      ) : (
        <>
          <span aria-hidden="true">{text}</span>
          <span class="sr-only">{SPOKEN_SPOILER}</span>
        </>
      )}
    </button>
  );
}
