// This area's dialogs by modal id; the shell's modal router joins this table with the others.

import type { ModalTable } from '../../shell/modalTypes';

export const callsModals: ModalTable = {};
