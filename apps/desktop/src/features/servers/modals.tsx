// This area's dialogs by modal id; the shell's modal router joins this table with the others.

import type { ModalProps, ModalTable } from '../../shell/modalTypes';
import { refreshActiveServer } from './actions';
import { CreateServerDialog } from './CreateServerDialog';
import { DiscoveryDialog } from './DiscoveryDialog';
import { ServerRolesDialog } from './ServerRolesDialog';
import { ServerSecurityDialog } from './ServerSecurityDialog';

export const serversModals: ModalTable = {
  'create-server': ({ nav }: ModalProps) => <CreateServerDialog onServerReady={nav.openServer} />,
  discovery: ({ nav }: ModalProps) => <DiscoveryDialog onOpenServer={nav.openServer} />,
  'server-roles': () => <ServerRolesDialog onRefreshServer={refreshActiveServer} />,
  'server-security': ServerSecurityDialog,
};
