// This area's dialogs by modal id; the shell's modal router joins this table with the others.

import type { ModalTable } from '../../store';
import { ModerationModal } from './ModerationModal';

/** The dialogs this area adds to the store's `ModalMap`, with what each is opened with. */
export interface ModerationModals {
  moderation: null;
}

declare module '../../store/uiSlice' {
  // eslint-disable-next-line @typescript-eslint/no-empty-object-type -- adds this area's ids to the store's map
  interface ModalMap extends ModerationModals {}
}

export const moderationModals: ModalTable<keyof ModerationModals> = { moderation: ModerationModal };
