// What other areas may import from the composer: the strip, its panels, the image studio and the
// sending actions the conversation column hands files to.
export { Composer } from './Composer';
export { ComposerPanels, ImageStudioHost } from './ComposerPanels';
export { composerActions } from './pageComposer';
export { focusComposer, REPLY_NOTE_ID } from './composerHandles';
