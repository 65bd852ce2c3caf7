// The composer's text box and file chooser, reachable from its panels (the emoji picker focuses
// the box, the sticker panel opens the chooser) without passing refs through the view.

type Handle = () => void;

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
