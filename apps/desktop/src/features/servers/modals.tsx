// This area's dialogs by modal id; the shell's modal router joins this table with the others.

import type { ModalProps, ModalTable } from '../../store';
import { CreateServerDialog } from './CreateServerDialog';
import { DiscoveryDialog } from './DiscoveryDialog';
import { ServerRolesDialog } from './ServerRolesDialog';
import { ServerSecurityDialog } from './ServerSecurityDialog';

/** The dialogs this area adds to the store's `ModalMap`, with what each is opened with. */
export interface ServersModals {
  'create-server': null;
  discovery: null;
  'server-roles': null;
  'server-security': null;
}

declare module '../../store/uiSlice' {
  // eslint-disable-next-line @typescript-eslint/no-empty-object-type -- adds this area's ids to the store's map
  interface ModalMap extends ServersModals {}
}

export const serversModals: ModalTable<keyof ServersModals> = {
  'create-server': ({ nav }: ModalProps<'create-server'>) => <CreateServerDialog onServerReady={nav.openServer} />,
  discovery: ({ nav }: ModalProps<'discovery'>) => <DiscoveryDialog onOpenServer={nav.openServer} />,
  'server-roles': ServerRolesDialog,
  'server-security': ServerSecurityDialog,
};
