// The moderation routes, open to the "moderator" and "admin" system roles.

import { get, sendJson, servicePath, withQuery, type EndpointClient } from './request';
import type { AppealDecision, AuditChainVerdict, MessageAnswer } from './types';

export const OPEN_REPORTS = 'open';

export function moderationEndpoints({ apiRequest }: EndpointClient) {
  return {
    listBanAppealsMod: <T = unknown>() => apiRequest<T[]>('/api/v1/admin/ban-appeals', get()),

    resolveBanAppealMod: async (appealId: string, decision: AppealDecision) =>
      apiRequest<MessageAnswer>(
        servicePath`/api/v1/admin/ban-appeals/${appealId}/resolve`,
        sendJson('POST', { decision }),
      ),

    listAdminReports: <T = unknown>(status: string = OPEN_REPORTS) =>
      apiRequest<T[]>(withQuery('/api/v1/admin/moderation/reports', { status }), get()),

    executeModerationAction: (action: object) =>
      apiRequest<unknown>('/api/v1/admin/moderation/actions', sendJson('POST', action)),

    verifyAuditChain: () =>
      apiRequest<AuditChainVerdict>('/api/v1/admin/audit-logs/verify', get()),
  };
}
