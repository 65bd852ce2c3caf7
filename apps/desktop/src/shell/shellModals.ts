// The shell's own dialogs.

import type { ModalTable } from './modalTypes';

export const shellModals: ModalTable = {};
