// The composer's text box and file chooser, reachable from its panels (the emoji picker focuses
// the box, the sticker panel opens the chooser) without passing refs through the view.

type Handle = () => void;

/**
 * The words above the text box that say which message a reply answers: the box is described by
 * them, so a reader hears whom the text goes to when the focus comes to write it.
 */
export const REPLY_NOTE_ID = 'composer-reply-note';

let focusBox: Handle | null = null;
let openChooser: Handle | null = null;

export function registerComposerFocus(handle: Handle): () => void {
  focusBox = handle;
  return () => {
    if (focusBox === handle) focusBox = null;
  };
}

export function registerFileChooser(handle: Handle): () => void {
  openChooser = handle;
  return () => {
    if (openChooser === handle) openChooser = null;
  };
}

export function focusComposer(): void {
  focusBox?.();
}

export function openFileChooser(): void {
  openChooser?.();
}
