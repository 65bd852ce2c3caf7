// The administration panel, open to the "admin" system role only.

import type { UserRecord } from '../records';
import { get, send, sendJson, servicePath, withQuery, type EndpointClient } from './request';
import type {
  AdminUserQuery,
  AdminUserUpdate,
  AppealDecision,
  AuditChainVerdict,
  BroadcastAnswer,
  MarketItemForm,
  MessageAnswer,
  ReportAction,
} from './types';
import { OPEN_REPORTS } from './moderation';

export const AUDIT_LOG_PAGE_SIZE = 150;

const PANEL = '/api/v1/admin-panel';

export function adminEndpoints({ apiRequest }: EndpointClient) {
  return {
    adminOverview: <T = unknown>() => apiRequest<T>(`${PANEL}/overview`, get()),

    /** Only the filters given are sent; none at all leaves the path ending in "?". */
    adminListUsers: (query: AdminUserQuery = {}) =>
      apiRequest<UserRecord[]>(
        withQuery(`${PANEL}/users`, { q: query.q, role: query.role, status: query.status }),
        get(),
      ),

    adminUpdateUser: async (userId: string, update: AdminUserUpdate) =>
      apiRequest<void>(servicePath`/api/v1/admin-panel/users/${userId}`, sendJson('PATCH', update)),

    adminRevokeUserSessions: async (userId: string) =>
      apiRequest<void>(
        servicePath`/api/v1/admin-panel/users/${userId}/revoke-sessions`,
        send('POST'),
      ),

    adminDeleteUser: async (userId: string, confirmUsername: string) =>
      apiRequest<void>(
        servicePath`/api/v1/admin-panel/users/${userId}`,
        sendJson('DELETE', { confirm_username: confirmUsername }),
      ),

    adminAdjustUserWallet: async (userId: string, deltaKurus: number, reason: string) =>
      apiRequest<void>(
        servicePath`/api/v1/admin-panel/users/${userId}/wallet`,
        sendJson('POST', { delta_kurus: deltaKurus, reason }),
      ),

    adminListServers: <T = unknown>() => apiRequest<T[]>(`${PANEL}/servers`, get()),

    adminListServerMembers: async <T = unknown>(serverId: string) =>
      apiRequest<T[]>(servicePath`/api/v1/admin-panel/servers/${serverId}/members`, get()),

    adminAssignServerRole: async (serverId: string, userId: string, roleId: string) =>
      apiRequest<void>(
        servicePath`/api/v1/admin-panel/servers/${serverId}/members/${userId}/roles/${roleId}`,
        send('POST'),
      ),

    adminRemoveServerRole: async (serverId: string, userId: string, roleId: string) =>
      apiRequest<void>(
        servicePath`/api/v1/admin-panel/servers/${serverId}/members/${userId}/roles/${roleId}`,
        send('DELETE'),
      ),

    adminDeleteServer: async (serverId: string) =>
      apiRequest<void>(servicePath`/api/v1/admin-panel/servers/${serverId}`, send('DELETE')),

    adminListReports: <T = unknown>(status: string = OPEN_REPORTS) =>
      apiRequest<T[]>(withQuery(`${PANEL}/reports`, { status }), get()),

    /** The console sends no reason, which leaves the key out. */
    adminResolveReport: async (reportId: string, action: ReportAction, reason?: string) =>
      apiRequest<void>(
        servicePath`/api/v1/admin-panel/reports/${reportId}/action`,
        sendJson('POST', { action, reason }),
      ),

    adminListAuditLogs: <T = unknown>(limit: number = AUDIT_LOG_PAGE_SIZE) =>
      apiRequest<T[]>(withQuery(`${PANEL}/audit-logs`, { limit }), get()),

    adminVerifyAuditChain: () =>
      apiRequest<AuditChainVerdict>(`${PANEL}/audit-logs/verify`, get()),

    adminBroadcast: (title: string, message: string) =>
      apiRequest<BroadcastAnswer>(`${PANEL}/broadcast`, sendJson('POST', { title, message })),

    adminListBanAppeals: <T = unknown>() => apiRequest<T[]>(`${PANEL}/ban-appeals`, get()),

    adminResolveBanAppeal: async (appealId: string, decision: AppealDecision) =>
      apiRequest<MessageAnswer>(
        servicePath`/api/v1/admin-panel/ban-appeals/${appealId}/resolve`,
        sendJson('POST', { decision }),
      ),

    adminMarketSummary: <T = unknown>() => apiRequest<T>(`${PANEL}/market/summary`, get()),

    adminCreateMarketItem: (item: MarketItemForm) =>
      apiRequest<void>(
        `${PANEL}/market/items`,
        sendJson('POST', {
          category: item.category,
          title: item.title,
          description: item.description,
          price_kurus: item.price_kurus,
          rarity: item.rarity,
          css_variant: item.css_variant,
          icon_emoji: item.icon_emoji,
        }),
      ),

    adminDeleteMarketItem: async (itemId: string) =>
      apiRequest<void>(servicePath`/api/v1/admin-panel/market/items/${itemId}`, send('DELETE')),

    adminListTickets: <T = unknown>() => apiRequest<T[]>(`${PANEL}/tickets`, get()),

    adminReplyTicket: async (ticketId: string, body: string, closeTicket: boolean) =>
      apiRequest<void>(
        servicePath`/api/v1/admin-panel/tickets/${ticketId}/reply`,
        sendJson('POST', { body, close_ticket: closeTicket }),
      ),
  };
}
