// The shell's own dialogs.

import { CommandPalette } from './CommandPalette';
import type { ModalTable } from './modalTypes';

export const shellModals: ModalTable = { 'command-palette': CommandPalette };
