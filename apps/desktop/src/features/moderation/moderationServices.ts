// What the moderation console needs from the service client and the store, gathered in one place.

import { serviceEndpoints, type AdminUserUpdate, type AppealDecision, type MarketItemForm, type ReportAction } from '../../api/endpoints';
import { clientStore, type ModalValue, type ToastKind } from '../../store';
import type {
  AdminOverview,
  AdminServerMember,
  AdminServerRow,
  AuditLogEntry,
  BanAppealRecord,
  MarketSummary,
  ModerationReport,
  ModeratorReportRow,
} from './moderationTypes';

export const moderationServices = {
  adminOverview: () => serviceEndpoints.adminOverview<AdminOverview>(),
  adminListUsers: (q: string | undefined) => serviceEndpoints.adminListUsers({ q }),
  adminUpdateUser: (userId: string, update: AdminUserUpdate) => serviceEndpoints.adminUpdateUser(userId, update),
  adminAdjustUserWallet: (userId: string, amount: number, reason: string) => serviceEndpoints.adminAdjustUserWallet(userId, amount, reason),
  adminRevokeUserSessions: (userId: string) => serviceEndpoints.adminRevokeUserSessions(userId),
  adminBroadcast: (title: string, message: string) => serviceEndpoints.adminBroadcast(title, message),
  adminMarketSummary: () => serviceEndpoints.adminMarketSummary<MarketSummary>(),
  adminCreateMarketItem: (item: MarketItemForm) => serviceEndpoints.adminCreateMarketItem(item),
  adminListServers: () => serviceEndpoints.adminListServers<AdminServerRow>(),
  adminListServerMembers: (serverId: string) => serviceEndpoints.adminListServerMembers<AdminServerMember>(serverId),
  adminAssignServerRole: (serverId: string, userId: string, roleId: string) => serviceEndpoints.adminAssignServerRole(serverId, userId, roleId),
  adminRemoveServerRole: (serverId: string, userId: string, roleId: string) => serviceEndpoints.adminRemoveServerRole(serverId, userId, roleId),
  adminDeleteServer: (serverId: string) => serviceEndpoints.adminDeleteServer(serverId),

  adminListBanAppeals: () => serviceEndpoints.adminListBanAppeals<BanAppealRecord>(),
  listBanAppealsMod: () => serviceEndpoints.listBanAppealsMod<BanAppealRecord>(),
  adminResolveBanAppeal: (appealId: string, decision: AppealDecision) => serviceEndpoints.adminResolveBanAppeal(appealId, decision),
  resolveBanAppealMod: (appealId: string, decision: AppealDecision) => serviceEndpoints.resolveBanAppealMod(appealId, decision),
  adminListReports: () => serviceEndpoints.adminListReports<ModerationReport>('open'),
  listAdminReports: () => serviceEndpoints.listAdminReports<ModeratorReportRow>('open'),
  adminResolveReport: (reportId: string, action: ReportAction) => serviceEndpoints.adminResolveReport(reportId, action),
  adminListAuditLogs: () => serviceEndpoints.adminListAuditLogs<AuditLogEntry>(),
  adminVerifyAuditChain: () => serviceEndpoints.adminVerifyAuditChain(),
  verifyAuditChain: () => serviceEndpoints.verifyAuditChain(),

  setModal: (modal: ModalValue) => clientStore.getState().setModal(modal),
  showToast: (kind: ToastKind, text: string) => clientStore.getState().showToast(kind, text),
};

export type ModerationServices = typeof moderationServices;

