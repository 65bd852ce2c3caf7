// Servers, channels, roles, invites, discovery, server security, events and server bans.

import type { ChannelKind, ServerDetail, ServerSummary } from '../records';
import { get, send, sendJson, servicePath, withQuery, type EndpointClient } from './request';
import type {
  MessageAnswer,
  PublicServerEntry,
  RsvpStatus,
  ServerRef,
  ServerSecuritySettings,
  ServerTemplate,
} from './types';

/** Invites always last a week, whatever the caller would like. */
export const INVITE_LIFETIME_HOURS = 168;

export function serverEndpoints({ apiRequest }: EndpointClient) {
  return {
    listServers: () => apiRequest<ServerSummary[]>('/api/v1/servers', get()),

    /** The create dialog sends no description, which leaves the key out. */
    createServer: (name: string, description?: string) =>
      apiRequest<ServerRef>('/api/v1/servers', sendJson('POST', { name, description })),

    getServerDetail: async (serverId: string) =>
      apiRequest<ServerDetail>(servicePath`/api/v1/servers/${serverId}`, get()),

    createChannel: async (serverId: string, name: string, kind: ChannelKind) =>
      apiRequest<void>(
        servicePath`/api/v1/servers/${serverId}/channels`,
        sendJson('POST', { name, kind }),
      ),

    createRole: async (serverId: string, name: string, colorRgb: number, permissionsBitmask: number) =>
      apiRequest<void>(
        servicePath`/api/v1/servers/${serverId}/roles`,
        sendJson('POST', { name, color_rgb: colorRgb, permissions_bitmask: permissionsBitmask }),
      ),

    assignRole: async (serverId: string, userId: string, roleId: string) =>
      apiRequest<void>(
        servicePath`/api/v1/servers/${serverId}/members/${userId}/roles/${roleId}`,
        send('POST'),
      ),

    createInvite: async (serverId: string) =>
      apiRequest<{ code: string }>(
        servicePath`/api/v1/servers/${serverId}/invites`,
        sendJson('POST', { expires_in_hours: INVITE_LIFETIME_HOURS }),
      ),

    joinInvite: async (code: string) =>
      apiRequest<ServerRef>(servicePath`/api/v1/invites/${code}/join`, send('POST')),

    createServerFromTemplate: (name: string, template: ServerTemplate, isPublic: boolean) =>
      apiRequest<{ id: string }>(
        '/api/v1/servers/from-template',
        sendJson('POST', { name, template, is_public: isPublic }),
      ),

    /** Answers the community hub server's id. */
    joinOfficialHub: () =>
      apiRequest<{ server_id: string }>('/api/v1/platform/join-official-hub', send('POST')),

    listPublicServers: (q = '') =>
      apiRequest<PublicServerEntry[]>(withQuery('/api/v1/discovery/servers', { q }), get()),

    joinPublicServer: async (serverId: string) =>
      apiRequest<void>(servicePath`/api/v1/discovery/servers/${serverId}/join`, send('POST')),

    getServerSecuritySettings: async <T = unknown>(serverId: string) =>
      apiRequest<T>(servicePath`/api/v1/servers/${serverId}/security-settings`, get()),

    updateServerSecuritySettings: async (serverId: string, settings: ServerSecuritySettings) =>
      apiRequest<void>(
        servicePath`/api/v1/servers/${serverId}/security-settings`,
        sendJson('PUT', settings),
      ),

    /** `startsAt` goes as typed. */
    createServerEvent: async (serverId: string, title: string, gameName: string, startsAt: string) =>
      apiRequest<void>(
        servicePath`/api/v1/servers/${serverId}/events`,
        sendJson('POST', { title, game_name: gameName, starts_at: startsAt }),
      ),

    rsvpServerEvent: async (eventId: string, status: RsvpStatus) =>
      apiRequest<void>(servicePath`/api/v1/events/${eventId}/rsvp`, sendJson('POST', { status })),

    submitServerBanAppeal: async (serverId: string, appealMessage: string) =>
      apiRequest<MessageAnswer>(
        servicePath`/api/v1/servers/${serverId}/ban-appeal`,
        sendJson('POST', { appeal_message: appealMessage }),
      ),
  };
}
