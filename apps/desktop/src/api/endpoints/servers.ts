// Servers, channels, roles, invites, discovery, server security, events and server bans.

import { serverDetail, serverSummary } from '../records';
import { createdServerAnswer, inviteAnswer, messageAnswer, officialHubAnswer, publicServerEntry, serverRef, serverSecurityOverview } from './answers';
import type { ChannelKind } from '../records';
import { decoded, decodedList, get, send, sendJson, servicePath, withQuery, type EndpointClient } from './request';
import type { RsvpStatus, ServerSecuritySettings } from './answers';
import type { ServerTemplate } from './types';

/** Invites always last a week, whatever the caller would like. */
export const INVITE_LIFETIME_HOURS = 168;

export function serverEndpoints({ apiRequest }: EndpointClient) {
  return {
    listServers: () => apiRequest('/api/v1/servers', get()).then(decodedList('server', serverSummary)),

    /** The create dialog sends no description, which leaves the key out. */
    createServer: (name: string, description?: string) =>
      apiRequest('/api/v1/servers', sendJson('POST', { name, description })).then(decoded('server', serverRef)),

    getServerDetail: async (serverId: string) =>
      apiRequest(servicePath`/api/v1/servers/${serverId}`, get()).then(decoded('server detail', serverDetail)),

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
      apiRequest(
        servicePath`/api/v1/servers/${serverId}/invites`,
        sendJson('POST', { expires_in_hours: INVITE_LIFETIME_HOURS }),
      ).then(decoded('invite', inviteAnswer)),

    joinInvite: async (code: string) =>
      apiRequest(servicePath`/api/v1/invites/${code}/join`, send('POST')).then(decoded('server', serverRef)),

    createServerFromTemplate: (name: string, template: ServerTemplate, isPublic: boolean) =>
      apiRequest(
        '/api/v1/servers/from-template',
        sendJson('POST', { name, template, is_public: isPublic }),
      ).then(decoded('created server', createdServerAnswer)),

    /** Answers the community hub server's id. */
    joinOfficialHub: () =>
      apiRequest('/api/v1/platform/join-official-hub', send('POST')).then(decoded('official hub', officialHubAnswer)),

    listPublicServers: (q = '') =>
      apiRequest(withQuery('/api/v1/discovery/servers', { q }), get()).then(decodedList('public server', publicServerEntry)),

    joinPublicServer: async (serverId: string) =>
      apiRequest<void>(servicePath`/api/v1/discovery/servers/${serverId}/join`, send('POST')),

    getServerSecuritySettings: async (serverId: string) =>
      apiRequest(servicePath`/api/v1/servers/${serverId}/security-settings`, get()).then(decoded('server security', serverSecurityOverview)),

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
      apiRequest(
        servicePath`/api/v1/servers/${serverId}/ban-appeal`,
        sendJson('POST', { appeal_message: appealMessage }),
      ).then(decoded('message answer', messageAnswer)),
  };
}
