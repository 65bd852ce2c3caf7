// This area's dialogs by modal id; the shell's modal router joins this table with the others.

import type { ModalTable } from '../../shell/modalTypes';
import { SettingsDialog } from './SettingsDialog';

export const settingsModals: ModalTable = { settings: SettingsDialog };
