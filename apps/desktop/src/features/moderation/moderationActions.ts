// What the moderation console does with the service and the store: each action calls its route,
// says how it went, and tells the caller whether the tab should load again. None asks for
// confirmation. A test hands in a fake service and a store of its own.

import type { AppealDecision, AuditChainVerdict, ReportAction, ServiceEndpoints } from '../../api/endpoints';
import type { SystemRole, UserRecord } from '../../api/records';
import type { ClientStoreApi, ToastKind } from '../../store';
import { BAD_PRICE, isAcceptedPrice, priceKurusFromLira } from './adminPrice';
import { fetchConsoleTab, type ConsoleReads } from './consoleLoader';
import type { ConsoleTab, ConsoleView } from './consoleTabs';
import type { AdminServerRow, BanAppealRecord, ModerationReport } from './moderationTypes';
import { DEFAULT_ITEM_DESCRIPTION, REPORT_ACTIONS, type NewItemForm, type UserControl } from './staffRows';
import { verdictToast } from './staffDisplay';
import { passThrough } from '../../lib/passThrough';

export type ModerationApi = Pick<
  ServiceEndpoints,
  | 'adminOverview'
  | 'adminListUsers'
  | 'adminUpdateUser'
  | 'adminAdjustUserWallet'
  | 'adminRevokeUserSessions'
  | 'adminBroadcast'
  | 'adminMarketSummary'
  | 'adminCreateMarketItem'
  | 'adminListServers'
  | 'adminListServerMembers'
  | 'adminAssignServerRole'
  | 'adminRemoveServerRole'
  | 'adminDeleteServer'
  | 'adminListBanAppeals'
  | 'listBanAppealsMod'
  | 'adminResolveBanAppeal'
  | 'resolveBanAppealMod'
  | 'adminListReports'
  | 'listAdminReports'
  | 'adminResolveReport'
  | 'adminListAuditLogs'
  | 'adminVerifyAuditChain'
  | 'verifyAuditChain'
>;

export interface ModerationDeps {
  api: ModerationApi;
  store: ClientStoreApi;
}

const GRANT_AMOUNT = 500;
const GRANT_REASON = 'Yönetici T-Kristal tanımlaması';

export function createModerationActions({ api, store }: ModerationDeps) {
  const showToast = (kind: ToastKind, text: string) => store.getState().showToast(kind, text);
  const showFailure = (error: unknown, fallback: string) => store.getState().showFailure(error, fallback);

  const reads: ConsoleReads = {
    ...passThrough(api, [
      'adminOverview',
      'adminMarketSummary',
      'adminListServers',
      'adminListBanAppeals',
      'listBanAppealsMod',
      'adminListAuditLogs',
    ]),
    adminListUsers: (q) => api.adminListUsers({ q }),
    adminListReports: () => api.adminListReports('open'),
    listAdminReports: () => api.listAdminReports('open'),
  };

  const USER_CONTROLS: Record<UserControl, { call: (userId: string) => Promise<unknown>; kind: ToastKind; text: (u: string) => string }> = {
    verify: { call: (id) => api.adminUpdateUser(id, { email_verified: true }), kind: 'success', text: (u) => `@${u} e-postası doğrulandı.` },
    suspend: { call: (id) => api.adminUpdateUser(id, { account_status: 'suspended' }), kind: 'info', text: (u) => `@${u} askıya alındı.` },
    ban: { call: (id) => api.adminUpdateUser(id, { account_status: 'banned' }), kind: 'info', text: (u) => `@${u} yasaklandı.` },
    activate: { call: (id) => api.adminUpdateUser(id, { account_status: 'active' }), kind: 'success', text: (u) => `@${u} tekrar aktifleştirildi.` },
    grant: {
      call: (id) => api.adminAdjustUserWallet(id, GRANT_AMOUNT, GRANT_REASON),
      kind: 'success',
      text: (u) => `@${u} hesabına +500 💎 T-Kristal eklendi!`,
    },
    revoke: { call: (id) => api.adminRevokeUserSessions(id), kind: 'info', text: (u) => `@${u} oturumları kapatıldı.` },
  };

  /** Runs one call; a failure shows the service's words (or the fallback) and answers false. */
  async function attempt(call: () => Promise<unknown>, fallback: string): Promise<boolean> {
    try {
      await call();
      return true;
    } catch (error) {
      showFailure(error, fallback);
      return false;
    }
  }

  return {
    /** The store these actions change; the console reads the same one. */
    store,
    showToast,
    showFailure,

    /** The slot update for a tab, or null when the role fetches nothing there. */
    fetchTab: (tab: ConsoleTab, view: ConsoleView, search: string) => fetchConsoleTab(reads, tab, view, search),
    listServerMembers: (serverId: string) => api.adminListServerMembers(serverId),
    setServerRole: (serverId: string, userId: string, roleId: string, assign: boolean) =>
      assign ? api.adminAssignServerRole(serverId, userId, roleId) : api.adminRemoveServerRole(serverId, userId, roleId),

    /** True when the users tab should load again: after every successful control but the crystal grant. */
    async runUserControl(user: UserRecord, control: UserControl): Promise<boolean> {
      const row = USER_CONTROLS[control];
      if (!(await attempt(() => row.call(user.id), 'İşlem başarısız.'))) return false;
      showToast(row.kind, row.text(user.username));
      return control !== 'grant';
    },

    async changeUserRole(user: UserRecord, role: SystemRole): Promise<boolean> {
      if (!(await attempt(() => api.adminUpdateUser(user.id, { system_role: role }), 'İşlem başarısız.'))) return false;
      // The raw value, not its label.
      showToast('success', `@${user.username} yetkisi '${role}' olarak güncellendi!`);
      return true;
    },

    /** True when the announcement went out (the form then empties). Empty fields send nothing. */
    async sendBroadcast(title: string, message: string): Promise<boolean> {
      const t = title.trim();
      const m = message.trim();
      if (t === '' || m === '') return false;
      try {
        const answer = await api.adminBroadcast(t, m);
        showToast('success', `Sistem duyurusu ${answer.reached_users} çevrimiçi kullanıcıya iletildi!`);
        return true;
      } catch (error) {
        showFailure(error, 'Duyuru gönderilemedi.');
        return false;
      }
    },

    /** True when the item was published. The texts go as typed; only the price is read as lira. */
    async publishMarketItem(form: NewItemForm): Promise<boolean> {
      const priceKurus = priceKurusFromLira(form.price);
      if (!isAcceptedPrice(priceKurus)) {
        showToast('error', BAD_PRICE);
        return false;
      }
      const item = {
        category: form.category,
        title: form.title,
        description: form.description === '' ? DEFAULT_ITEM_DESCRIPTION : form.description,
        price_kurus: priceKurus,
        rarity: form.rarity,
        css_variant: form.cssVariant,
        icon_emoji: form.icon,
      };
      if (!(await attempt(() => api.adminCreateMarketItem(item), 'Ürün eklenemedi.'))) return false;
      showToast('success', 'Yeni ürün Tomiza Market vitrinine eklendi!');
      return true;
    },

    async closeServer(row: AdminServerRow): Promise<boolean> {
      if (!(await attempt(() => api.adminDeleteServer(row.id), 'Sunucu kapatılamadı.'))) return false;
      showToast('info', `${row.name} sunucusu kapatıldı.`);
      return true;
    },

    async decideAppeal(view: ConsoleView, appeal: BanAppealRecord, decision: AppealDecision): Promise<boolean> {
      try {
        const answer = await (view === 'admin' ? api.adminResolveBanAppeal(appeal.id, decision) : api.resolveBanAppealMod(appeal.id, decision));
        showToast(decision === 'approve' ? 'success' : 'info', answer.message);
        return true;
      } catch (error) {
        showFailure(error, 'İşlem başarısız.');
        return false;
      }
    },

    /** Both roles act through the same route; the body carries the action only. */
    async actOnReport(report: ModerationReport, action: ReportAction): Promise<boolean> {
      if (!(await attempt(() => api.adminResolveReport(report.id, action), 'İşlem başarısız.'))) return false;
      const row = REPORT_ACTIONS.find((r) => r.action === action);
      showToast('success', row?.done ?? 'Rapor çözümlendi.');
      return true;
    },

    /** The service's verdict, or null when the check failed (the previous verdict then stays). */
    async verifyChain(view: ConsoleView): Promise<AuditChainVerdict | null> {
      try {
        const verdict = await (view === 'admin' ? api.adminVerifyAuditChain() : api.verifyAuditChain());
        const toast = verdictToast(verdict);
        showToast(toast.kind, toast.text);
        return verdict;
      } catch {
        showToast('error', 'Erişim kayıt zinciri doğrulanamadı.');
        return null;
      }
    },
  };
}

export type ModerationActions = ReturnType<typeof createModerationActions>;
