// What the server dialogs do with the service and the store, and their toasts: one per action, with
// the service's own message when it sent one.

import { serviceEndpoints, type RsvpStatus, type ServerSecuritySettings, type ServerTemplate } from '../../api/endpoints';
import type { RecordId } from '../../api/records';
import { clientStore } from '../../store';
import { parseInviteInput } from './parseInviteInput';
import type { ServerSecurityOverview } from './securitySettings';

export const serverToast = (kind: 'success' | 'error' | 'info', text: string) => clientStore.getState().showToast(kind, text);

export const showFailure = (error: unknown, fallback: string) => clientStore.getState().showFailure(error, fallback);

/** A new server carries no description: the key is left out. */
export const createServer = (name: string) => serviceEndpoints.createServer(name.trim());

/** Joins with the code that a typed code, protocol link or share link holds. */
export const joinInvite = (text: string) => serviceEndpoints.joinInvite(parseInviteInput(text).trim());

export const createRole = (serverId: RecordId, name: string, colorRgb: number, mask: number) => serviceEndpoints.createRole(serverId, name, colorRgb, mask);

export const listPublicServers = (search: string) => serviceEndpoints.listPublicServers(search);

export const joinOfficialHub = () => serviceEndpoints.joinOfficialHub();

export const joinPublicServer = (serverId: RecordId) => serviceEndpoints.joinPublicServer(serverId);

export const createServerFromTemplate = (name: string, template: ServerTemplate, isPublic: boolean) =>
  serviceEndpoints.createServerFromTemplate(name.trim(), template, isPublic);

export const loadServerSecurity = (serverId: RecordId) => serviceEndpoints.getServerSecuritySettings<ServerSecurityOverview>(serverId);

export const saveServerSecurity = (serverId: RecordId, settings: ServerSecuritySettings) => serviceEndpoints.updateServerSecuritySettings(serverId, settings);

export const createServerEvent = (serverId: RecordId, title: string, game: string, startsAt: string) =>
  serviceEndpoints.createServerEvent(serverId, title, game, startsAt);

export const rsvpServerEvent = (eventId: RecordId, status: RsvpStatus) => serviceEndpoints.rsvpServerEvent(eventId, status);

/** Fetches the open server's detail again; an answer for a server the user has left is dropped. */
export async function refreshActiveServer(): Promise<void> {
  const serverId = clientStore.getState().activeServerId;
  if (!serverId) return;
  const detail = await serviceEndpoints.getServerDetail(serverId).catch(() => null);
  if (detail && clientStore.getState().activeServerId === serverId) clientStore.getState().setActiveServerDetail(detail);
}
