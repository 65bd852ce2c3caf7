// The shell's own dialogs.

import { CommandPalette } from './CommandPalette';
import type { ModalTable } from '../store';

export interface ShellModals {
  'command-palette': null;
}

declare module '../store/uiSlice' {
  // eslint-disable-next-line @typescript-eslint/no-empty-object-type -- adds this area's ids to the store's map
  interface ModalMap extends ShellModals {}
}

export const shellModals: ModalTable<keyof ShellModals> = { 'command-palette': CommandPalette };
