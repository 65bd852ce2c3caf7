// This area's dialogs by modal id; the shell's modal router joins this table with the others.

import type { ModalTable } from '../../store';
import { CommandPalette } from './CommandPalette';

export interface SidebarsModals {
  'command-palette': null;
}

declare module '../../store/uiSlice' {
  // eslint-disable-next-line @typescript-eslint/no-empty-object-type -- adds this area's ids to the store's map
  interface ModalMap extends SidebarsModals {}
}

export const sidebarsModals: ModalTable<keyof SidebarsModals> = { 'command-palette': CommandPalette };
