// The administration panel, open to the "admin" system role only.

import { userRecord } from '../records';
import { adminOverview, adminServerMember, adminServerRow, adminTicketThread, auditChainVerdict, auditLogEntry, banAppealRecord, broadcastAnswer, marketSummary, messageAnswer, moderationReport } from './answers';
import { decoded, decodedList, get, send, sendJson, servicePath, withQuery, type EndpointClient } from './request';
import type {
  AdminUserQuery,
  AdminUserUpdate,
  AppealDecision,
  MarketItemForm,
  ReportAction,
} from './types';
import { OPEN_REPORTS } from './moderation';

export const AUDIT_LOG_PAGE_SIZE = 150;

const PANEL = '/api/v1/admin-panel';

export function adminEndpoints({ apiRequest }: EndpointClient) {
  return {
    adminOverview: () => apiRequest(`${PANEL}/overview`, get()).then(decoded('administration overview', adminOverview)),

    /** Only the filters given are sent; none at all leaves the path ending in "?". */
    adminListUsers: (query: AdminUserQuery = {}) =>
      apiRequest(
        withQuery(`${PANEL}/users`, { q: query.q, role: query.role, status: query.status }),
        get(),
      ).then(decodedList('user', userRecord)),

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

    adminListServers: () => apiRequest(`${PANEL}/servers`, get()).then(decodedList('administered server', adminServerRow)),

    adminListServerMembers: async (serverId: string) =>
      apiRequest(servicePath`/api/v1/admin-panel/servers/${serverId}/members`, get()).then(decodedList('administered server member', adminServerMember)),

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

    adminListReports: (status: string = OPEN_REPORTS) =>
      apiRequest(withQuery(`${PANEL}/reports`, { status }), get()).then(decodedList('report', moderationReport)),

    /** The console sends no reason, which leaves the key out. */
    adminResolveReport: async (reportId: string, action: ReportAction, reason?: string) =>
      apiRequest<void>(
        servicePath`/api/v1/admin-panel/reports/${reportId}/action`,
        sendJson('POST', { action, reason }),
      ),

    adminListAuditLogs: (limit: number = AUDIT_LOG_PAGE_SIZE) =>
      apiRequest(withQuery(`${PANEL}/audit-logs`, { limit }), get()).then(decodedList('audit log entry', auditLogEntry)),

    adminVerifyAuditChain: () =>
      apiRequest(`${PANEL}/audit-logs/verify`, get()).then(decoded('audit chain verdict', auditChainVerdict)),

    adminBroadcast: (title: string, message: string) =>
      apiRequest(`${PANEL}/broadcast`, sendJson('POST', { title, message })).then(decoded('broadcast answer', broadcastAnswer)),

    adminListBanAppeals: () => apiRequest(`${PANEL}/ban-appeals`, get()).then(decodedList('ban appeal', banAppealRecord)),

    adminResolveBanAppeal: async (appealId: string, decision: AppealDecision) =>
      apiRequest(
        servicePath`/api/v1/admin-panel/ban-appeals/${appealId}/resolve`,
        sendJson('POST', { decision }),
      ).then(decoded('message answer', messageAnswer)),

    adminMarketSummary: () => apiRequest(`${PANEL}/market/summary`, get()).then(decoded('market summary', marketSummary)),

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

    adminListTickets: () => apiRequest(`${PANEL}/tickets`, get()).then(decodedList('administered ticket', adminTicketThread)),

    adminReplyTicket: async (ticketId: string, body: string, closeTicket: boolean) =>
      apiRequest<void>(
        servicePath`/api/v1/admin-panel/tickets/${ticketId}/reply`,
        sendJson('POST', { body, close_ticket: closeTicket }),
      ),
  };
}
