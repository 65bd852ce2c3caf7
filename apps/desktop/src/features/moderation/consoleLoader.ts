// What the console fetches for a tab, by role: moderators reach only the shared tabs' routes, so an
// admin-only tab fetches nothing for them.

import type { AuditChainVerdict } from '../../api/endpoints';
import type { UserRecord } from '../../api/records';
import type { ConsoleTab, ConsoleView } from './consoleTabs';
import type {
  AdminOverview,
  AdminServerRow,
  AuditLogEntry,
  BanAppealRecord,
  MarketSummary,
  ModerationReport,
  ModeratorReportRow,
} from './moderationTypes';

/** One slot per tab; a tab's data stays in its slot while another tab is shown. */
export interface ConsoleSlots {
  overview: AdminOverview | null;
  users: UserRecord[];
  market: MarketSummary | null;
  servers: AdminServerRow[];
  appeals: BanAppealRecord[];
  reports: ModerationReport[];
  audit: AuditLogEntry[];
  verdict: AuditChainVerdict | null;
}

export const EMPTY_SLOTS: ConsoleSlots = {
  overview: null,
  users: [],
  market: null,
  servers: [],
  appeals: [],
  reports: [],
  audit: [],
  verdict: null,
};

/** The moderator route names the reporter by id only and carries no content preview. */
export function moderatorReport(row: ModeratorReportRow): ModerationReport {
  const { reporter_id, ...rest } = row;
  return { ...rest, reporter_username: reporter_id, reported_content_preview: null };
}

/** The trimmed search, or nothing at all when it is empty. */
export function userQuery(search: string): string | undefined {
  const q = search.trim();
  return q === '' ? undefined : q;
}

/** The reads the console's tabs make, with the answers' types pinned. */
export interface ConsoleReads {
  adminOverview(): Promise<AdminOverview>;
  adminListUsers(q: string | undefined): Promise<UserRecord[]>;
  adminMarketSummary(): Promise<MarketSummary>;
  adminListServers(): Promise<AdminServerRow[]>;
  adminListBanAppeals(): Promise<BanAppealRecord[]>;
  listBanAppealsMod(): Promise<BanAppealRecord[]>;
  adminListReports(): Promise<ModerationReport[]>;
  listAdminReports(): Promise<ModeratorReportRow[]>;
  adminListAuditLogs(): Promise<AuditLogEntry[]>;
}

/** The slot update for a tab, or null when the role fetches nothing there. */
export async function fetchConsoleTab(
  services: ConsoleReads,
  tab: ConsoleTab,
  view: ConsoleView,
  search: string,
): Promise<Partial<ConsoleSlots> | null> {
  const admin = view === 'admin';
  switch (tab) {
    case 'overview':
      return admin ? { overview: await services.adminOverview() } : null;
    case 'users':
      return admin ? { users: await services.adminListUsers(userQuery(search)) } : null;
    case 'market':
      return admin ? { market: await services.adminMarketSummary() } : null;
    case 'servers':
      return admin ? { servers: await services.adminListServers() } : null;
    case 'appeals':
      return { appeals: await (admin ? services.adminListBanAppeals() : services.listBanAppealsMod()) };
    case 'reports':
      return { reports: admin ? await services.adminListReports() : (await services.listAdminReports()).map(moderatorReport) };
    case 'audit':
      return admin ? { audit: await services.adminListAuditLogs() } : null;
  }
}
