// This area's dialogs by modal id; the shell's modal router joins this table with the others.

import type { RecordId } from '../../api/records';
import type { ModalProps, ModalTable } from '../../shell/modalTypes';
import { clientStore } from '../../store';
import { GamerHubDialog } from './GamerHubDialog';

function GamerHubModalView({ nav }: ModalProps) {
  // The lobby is a conversation of its own: leave any server, then show it.
  const joined = async (conversationId: RecordId, title: string) => {
    clientStore.getState().setActiveServer(null);
    await nav.refreshLists();
    await nav.openConversation(conversationId, title);
  };
  return <GamerHubDialog onJoinedSquad={joined} />;
}

export const lfgModals: ModalTable = {
  'gamer-hub': GamerHubModalView,
};
