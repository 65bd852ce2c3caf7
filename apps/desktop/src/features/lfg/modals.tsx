// This area's dialogs by modal id; the shell's modal router joins this table with the others.

import type { RecordId } from '../../api/records';
import type { ModalProps, ModalTable } from '../../store';
import { useLfgActions } from './lfgContext';
import { GamerHubDialog } from './GamerHubDialog';

/** The dialogs this area adds to the store's `ModalMap`, with what each is opened with. */
export interface LfgModals {
  'gamer-hub': null;
}

declare module '../../store/uiSlice' {
  // eslint-disable-next-line @typescript-eslint/no-empty-object-type -- adds this area's ids to the store's map
  interface ModalMap extends LfgModals {}
}

function GamerHubModalView({ nav }: ModalProps<'gamer-hub'>) {
  const { store } = useLfgActions();
  // The lobby is a conversation of its own: leave any server, then show it.
  const joined = async (conversationId: RecordId, title: string) => {
    store.getState().setActiveServer(null);
    await nav.refreshLists();
    await nav.openConversation(conversationId, title);
  };
  return <GamerHubDialog onJoinedSquad={joined} />;
}

export const lfgModals: ModalTable<keyof LfgModals> = {
  'gamer-hub': GamerHubModalView,
};
