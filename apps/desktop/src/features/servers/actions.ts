// The server actions wired to the page's single instances.

import { serviceEndpoints } from '../../api/endpoints';
import { clientStore } from '../../store';
import { createServerActions } from './serverActions';

export const serverActions = createServerActions({ api: serviceEndpoints, store: clientStore });

export const {
  serverToast,
  showFailure,
  createServer,
  joinInvite,
  createRole,
  listPublicServers,
  joinOfficialHub,
  joinPublicServer,
  createServerFromTemplate,
  loadServerSecurity,
  saveServerSecurity,
  createServerEvent,
  rsvpServerEvent,
  refreshActiveServer,
} = serverActions;
