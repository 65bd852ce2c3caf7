// What the server dialogs do with the service and the store, and their toasts: one per action, with
// the service's own message when it sent one.

import type { ServerSecuritySettings, ServerTemplate, ServiceEndpoints } from '../../api/endpoints';
import type { ChannelKind, RecordId } from '../../api/records';
import type { ClientStoreApi } from '../../store';
import { refusalText } from '../../api/apiError';
import { parseInviteInput } from './parseInviteInput';
import { passThrough } from '../../lib/passThrough';
import { copyAndSay } from '../../lib/copyText';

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
    | 'createInvite'
    | 'createChannel'
  >;
  store: ClientStoreApi;
  /** Resolves true only when the clipboard took the text. */
  copyText(text: string): Promise<boolean>;
  /** The share link that joins the server with an invite code. */
  inviteLink(code: string): string;
}

export function createServerActions({ api, store, copyText, inviteLink }: ServerDeps) {
  const state = () => store.getState();
  return {
    /** The store these actions change; the server dialogs read the same one. */
    store,
    /** Copies the server's invite link; success is said only when the clipboard took it, else the link is shown. */
    async copyServerInvite(serverId: RecordId): Promise<void> {
      let code: string;
      try {
        code = (await api.createInvite(serverId)).code;
      } catch {
        state().showToast('error', 'Davet bağlantısı oluşturulamadı.');
        return;
      }
      const link = inviteLink(code);
      await copyAndSay(copyText, link, state().showToast, { kind: 'success', text: `🔗 Sunucu davet linki kopyalandı! (Kod: ${code})` });
    },

    /** Answers whether the channel was made, so the form empties only then. */
    async createChannel(serverId: RecordId, name: string, kind: ChannelKind): Promise<boolean> {
      const trimmed = name.trim();
      if (!trimmed) return false;
      try {
        await api.createChannel(serverId, trimmed, kind);
      } catch (error) {
        state().showFailure(error, 'Kanal oluşturulamadı.');
        return false;
      }
      try {
        const detail = await api.getServerDetail(serverId);
        // The user may have opened another server meanwhile; its detail must not be replaced.
        if (state().activeServerId === serverId) state().setActiveServerDetail(detail);
      } catch {
        // The channel exists; it shows with the next refresh of the server.
      }
      return true;
    },

    serverToast: (kind: 'success' | 'error' | 'info', text: string) => state().showToast(kind, text),
    /** Toasts a failure; answers the service's words when it refused what was sent, else null. */
    showFailure: (error: unknown, fallback: string) => {
      state().showFailure(error, fallback);
      return refusalText(error, fallback);
    },
    /** A new server carries no description: the key is left out. */
    createServer: (name: string) => api.createServer(name.trim()),
    /** Joins with the code that a typed code, protocol link or share link holds. */
    joinInvite: (text: string) => api.joinInvite(parseInviteInput(text).trim()),
    ...passThrough(api, ['createRole', 'listPublicServers', 'joinOfficialHub', 'joinPublicServer', 'rsvpServerEvent']),
    createServerFromTemplate: (name: string, template: ServerTemplate, isPublic: boolean) =>
      api.createServerFromTemplate(name.trim(), template, isPublic),
    loadServerSecurity: (serverId: RecordId) => api.getServerSecuritySettings(serverId),
    saveServerSecurity: (serverId: RecordId, settings: ServerSecuritySettings) => api.updateServerSecuritySettings(serverId, settings),
    createServerEvent: (serverId: RecordId, title: string, game: string, startsAt: string) =>
      api.createServerEvent(serverId, title, game, startsAt),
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
