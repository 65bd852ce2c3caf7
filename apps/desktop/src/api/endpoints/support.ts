// Support tickets, reports and the KVKK documents and data export.

import { kvkkDocuments, supportTicketThread } from './answers';
import { decoded, decodedList, get, NO_REFRESH, sendJson, type EndpointClient } from './request';
import type { ReportForm, SupportTicketForm } from './types';

export function supportEndpoints({ apiRequest }: EndpointClient) {
  return {
    listMyTickets: () => apiRequest('/api/v1/support/tickets', get()).then(decodedList('support ticket', supportTicketThread)),

    createSupportTicket: (category: string, subject: string, body: string) =>
      apiRequest<void>(
        '/api/v1/support/tickets',
        sendJson('POST', { category, subject, body } satisfies SupportTicketForm),
      ),

    submitReport: (report: ReportForm) =>
      apiRequest<void>(
        '/api/v1/reports',
        sendJson('POST', {
          target_type: report.target_type,
          target_id: report.target_id,
          reason_code: report.reason_code,
          description: report.description,
        }),
      ),

    /** Shown at registration, before any session exists. */
    kvkkDocuments: () => apiRequest('/api/v1/kvkk/documents', get(), NO_REFRESH).then(decoded('privacy documents', kvkkDocuments)),

    /** Any JSON: saved unchanged as the user's data download. */
    exportKvkkData: () => apiRequest<unknown>('/api/v1/privacy/export', get()),
  };
}
