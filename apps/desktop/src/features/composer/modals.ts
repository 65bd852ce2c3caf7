// This area's dialogs by modal id; the shell's modal router joins this table with the others.
// It declares none of its own in the store's `ModalMap`.

import type { ModalTable } from '../../shell/modalTypes';

export const composerModals: ModalTable<never> = {};
