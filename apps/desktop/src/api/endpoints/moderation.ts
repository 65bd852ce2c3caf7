// The moderation routes, open to the "moderator" and "admin" system roles.

import { auditChainVerdict, banAppealRecord, messageAnswer, moderatorReportRow } from './answers';
import { decoded, decodedList, get, sendJson, servicePath, withQuery, type EndpointClient } from './request';
import type { AppealDecision } from './types';

export const OPEN_REPORTS = 'open';

export function moderationEndpoints({ apiRequest }: EndpointClient) {
  return {
    listBanAppealsMod: () => apiRequest('/api/v1/admin/ban-appeals', get()).then(decodedList('ban appeal', banAppealRecord)),

    resolveBanAppealMod: async (appealId: string, decision: AppealDecision) =>
      apiRequest(
        servicePath`/api/v1/admin/ban-appeals/${appealId}/resolve`,
        sendJson('POST', { decision }),
      ).then(decoded('message answer', messageAnswer)),

    listAdminReports: (status: string = OPEN_REPORTS) =>
      apiRequest(withQuery('/api/v1/admin/moderation/reports', { status }), get()).then(decodedList('moderator report', moderatorReportRow)),

    executeModerationAction: (action: object) =>
      apiRequest<unknown>('/api/v1/admin/moderation/actions', sendJson('POST', action)),

    verifyAuditChain: () =>
      apiRequest('/api/v1/admin/audit-logs/verify', get()).then(decoded('audit chain verdict', auditChainVerdict)),
  };
}
