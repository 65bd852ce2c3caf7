// This area's dialogs by modal id; the shell's modal router joins this table with the others.

import { serviceEndpoints } from '../../api/endpoints';
import type { ModalProps, ModalTable } from '../../shell/modalTypes';
import { clientStore } from '../../store';
import { CreateServerDialog } from './CreateServerDialog';
import { DiscoveryDialog } from './DiscoveryDialog';
import { ServerRolesDialog } from './ServerRolesDialog';
import { ServerSecurityDialog } from './ServerSecurityDialog';

/** Fetches the open server's detail again; an answer for a server the user has left is dropped. */
async function refreshActiveServer(): Promise<void> {
  const serverId = clientStore.getState().activeServerId;
  if (!serverId) return;
  const detail = await serviceEndpoints.getServerDetail(serverId).catch(() => null);
  if (detail && clientStore.getState().activeServerId === serverId) clientStore.getState().setActiveServerDetail(detail);
}

export const serversModals: ModalTable = {
  'create-server': ({ nav }: ModalProps) => <CreateServerDialog onServerReady={nav.openServer} />,
  discovery: ({ nav }: ModalProps) => <DiscoveryDialog onOpenServer={nav.openServer} />,
  'server-roles': () => <ServerRolesDialog onRefreshServer={refreshActiveServer} />,
  'server-security': ServerSecurityDialog,
};
