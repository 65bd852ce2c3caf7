// This area's dialogs by modal id; the shell's modal router joins this table with the others.

import type { ModalTable } from '../../shell/modalTypes';
import { ModerationModal } from './ModerationModal';

export const moderationModals: ModalTable = { moderation: ModerationModal };
