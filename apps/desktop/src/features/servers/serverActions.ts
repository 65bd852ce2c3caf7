// What the server dialogs do with the service and the store, and their toasts: one per action, with
// the service's own message when it sent one.

import type { RsvpStatus, ServerSecuritySettings, ServerTemplate, ServiceEndpoints } from '../../api/endpoints';
import type { RecordId } from '../../api/records';
import type { ClientStoreApi } from '../../store';
import { parseInviteInput } from './parseInviteInput';

export interface ServerDeps {
  api: Pick<
    ServiceEndpoints,
    | 'createServer'
    | 'joinInvite'
    | 'createRole'
    | 'listPublicServers'
    | 'joinOfficialHub'
    | 'joinPublicServer'
    | 'createServerFromTemplate'
    | 'getServerSecuritySettings'
    | 'updateServerSecuritySettings'
    | 'createServerEvent'
    | 'rsvpServerEvent'
    | 'getServerDetail'
    | 'submitServerBanAppeal'
  >;
  store: ClientStoreApi;
}

export function createServerActions({ api, store }: ServerDeps) {
  const state = () => store.getState();
  return {
    serverToast: (kind: 'success' | 'error' | 'info', text: string) => state().showToast(kind, text),
    showFailure: (error: unknown, fallback: string) => state().showFailure(error, fallback),
    /** A new server carries no description: the key is left out. */
    createServer: (name: string) => api.createServer(name.trim()),
    /** Joins with the code that a typed code, protocol link or share link holds. */
    joinInvite: (text: string) => api.joinInvite(parseInviteInput(text).trim()),
    createRole: (serverId: RecordId, name: string, colorRgb: number, mask: number) => api.createRole(serverId, name, colorRgb, mask),
    listPublicServers: (search: string) => api.listPublicServers(search),
    joinOfficialHub: () => api.joinOfficialHub(),
    joinPublicServer: (serverId: RecordId) => api.joinPublicServer(serverId),
    createServerFromTemplate: (name: string, template: ServerTemplate, isPublic: boolean) =>
      api.createServerFromTemplate(name.trim(), template, isPublic),
    loadServerSecurity: (serverId: RecordId) => api.getServerSecuritySettings(serverId),
    saveServerSecurity: (serverId: RecordId, settings: ServerSecuritySettings) => api.updateServerSecuritySettings(serverId, settings),
    createServerEvent: (serverId: RecordId, title: string, game: string, startsAt: string) =>
      api.createServerEvent(serverId, title, game, startsAt),
    rsvpServerEvent: (eventId: RecordId, status: RsvpStatus) => api.rsvpServerEvent(eventId, status),
    /** The owner's appeal for a closed server; answers whether the service took it. */
    async submitBanAppeal(serverId: RecordId, text: string): Promise<boolean> {
      try {
        const answer = await api.submitServerBanAppeal(serverId, text.trim());
        state().showToast('success', answer.message);
        return true;
      } catch (error) {
        state().showFailure(error, 'Talep gönderilemedi.');
        return false;
      }
    },
    /** Fetches the open server's detail again; an answer for a server the user has left is dropped. */
    async refreshActiveServer(): Promise<void> {
      const serverId = state().activeServerId;
      if (!serverId) return;
      const detail = await api.getServerDetail(serverId).catch(() => null);
      if (detail && state().activeServerId === serverId) state().setActiveServerDetail(detail);
    },
  };
}

export type ServerActions = ReturnType<typeof createServerActions>;
