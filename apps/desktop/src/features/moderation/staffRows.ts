// The console's actions: each calls its route, says how it went, and tells the caller whether the
// tab should load again. None asks for confirmation.

import type { AppealDecision, AuditChainVerdict, ReportAction } from '../../api/endpoints';
import type { SystemRole, UserRecord } from '../../api/records';
import type { ToastKind } from '../../store';
import { BAD_PRICE, isAcceptedPrice, priceKurusFromLira } from './adminPrice';
import type { ConsoleView } from './consoleTabs';
import { failureText } from '../../api/apiError';
import { moderationServices as services } from './moderationServices';
import type { AdminServerRow, BanAppealRecord, ModerationReport } from './moderationTypes';
import { verdictToast } from './staffDisplay';

export type UserControl = 'verify' | 'suspend' | 'ban' | 'activate' | 'grant' | 'revoke';

const GRANT_AMOUNT = 500;
const GRANT_REASON = 'Yönetici T-Kristal tanımlaması';

const USER_CONTROLS: Record<UserControl, { call: (userId: string) => Promise<unknown>; kind: ToastKind; text: (u: string) => string }> = {
  verify: { call: (id) => services.adminUpdateUser(id, { email_verified: true }), kind: 'success', text: (u) => `@${u} e-postası doğrulandı.` },
  suspend: { call: (id) => services.adminUpdateUser(id, { account_status: 'suspended' }), kind: 'info', text: (u) => `@${u} askıya alındı.` },
  ban: { call: (id) => services.adminUpdateUser(id, { account_status: 'banned' }), kind: 'info', text: (u) => `@${u} yasaklandı.` },
  activate: { call: (id) => services.adminUpdateUser(id, { account_status: 'active' }), kind: 'success', text: (u) => `@${u} tekrar aktifleştirildi.` },
  grant: {
    call: (id) => services.adminAdjustUserWallet(id, GRANT_AMOUNT, GRANT_REASON),
    kind: 'success',
    text: (u) => `@${u} hesabına +500 💎 T-Kristal eklendi!`,
  },
  revoke: { call: (id) => services.adminRevokeUserSessions(id), kind: 'info', text: (u) => `@${u} oturumları kapatıldı.` },
};

/** True when the users tab should load again: after every successful control but the crystal grant. */
export async function runUserControl(user: UserRecord, control: UserControl): Promise<boolean> {
  const row = USER_CONTROLS[control];
  try {
    await row.call(user.id);
  } catch (error) {
    services.showToast('error', failureText(error, 'İşlem başarısız.'));
    return false;
  }
  services.showToast(row.kind, row.text(user.username));
  return control !== 'grant';
}

export async function changeUserRole(user: UserRecord, role: SystemRole): Promise<boolean> {
  try {
    await services.adminUpdateUser(user.id, { system_role: role });
  } catch (error) {
    services.showToast('error', failureText(error, 'İşlem başarısız.'));
    return false;
  }
  // The raw value, not its label.
  services.showToast('success', `@${user.username} yetkisi '${role}' olarak güncellendi!`);
  return true;
}

/** True when the announcement went out (the form then empties). Empty fields send nothing. */
export async function sendBroadcast(title: string, message: string): Promise<boolean> {
  const t = title.trim();
  const m = message.trim();
  if (t === '' || m === '') return false;
  try {
    const answer = await services.adminBroadcast(t, m);
    services.showToast('success', `Sistem duyurusu ${answer.reached_users} çevrimiçi kullanıcıya iletildi!`);
    return true;
  } catch (error) {
    services.showToast('error', failureText(error, 'Duyuru gönderilemedi.'));
    return false;
  }
}

export interface NewItemForm {
  title: string;
  category: string;
  price: string;
  rarity: string;
  cssVariant: string;
  icon: string;
  description: string;
}

export const NEW_ITEM_FORM: NewItemForm = {
  title: '',
  category: 'avatar_frame',
  price: '1500',
  rarity: 'epic',
  cssVariant: 'cyber-neon',
  icon: '⚡',
  description: '',
};

const DEFAULT_ITEM_DESCRIPTION = 'Özel Tomiza Market dijital ürünü';

/** True when the item was published. The texts go as typed; only the price is read as lira. */
export async function publishMarketItem(form: NewItemForm): Promise<boolean> {
  const priceKurus = priceKurusFromLira(form.price);
  if (!isAcceptedPrice(priceKurus)) {
    services.showToast('error', BAD_PRICE);
    return false;
  }
  try {
    await services.adminCreateMarketItem({
      category: form.category,
      title: form.title,
      description: form.description === '' ? DEFAULT_ITEM_DESCRIPTION : form.description,
      price_kurus: priceKurus,
      rarity: form.rarity,
      css_variant: form.cssVariant,
      icon_emoji: form.icon,
    });
  } catch (error) {
    services.showToast('error', failureText(error, 'Ürün eklenemedi.'));
    return false;
  }
  services.showToast('success', 'Yeni ürün Tomiza Market vitrinine eklendi!');
  return true;
}

export async function closeServer(row: AdminServerRow): Promise<boolean> {
  try {
    await services.adminDeleteServer(row.id);
  } catch (error) {
    services.showToast('error', failureText(error, 'Sunucu kapatılamadı.'));
    return false;
  }
  services.showToast('info', `${row.name} sunucusu kapatıldı.`);
  return true;
}

export async function decideAppeal(view: ConsoleView, appeal: BanAppealRecord, decision: AppealDecision): Promise<boolean> {
  try {
    const answer = await (view === 'admin'
      ? services.adminResolveBanAppeal(appeal.id, decision)
      : services.resolveBanAppealMod(appeal.id, decision));
    services.showToast(decision === 'approve' ? 'success' : 'info', answer.message);
    return true;
  } catch (error) {
    services.showToast('error', failureText(error, 'İşlem başarısız.'));
    return false;
  }
}

export const REPORT_ACTIONS: ReadonlyArray<{ action: ReportAction; label: string; done: string; messagesOnly: boolean }> = [
  { action: 'delete_message', label: 'Mesajı Sil', done: 'Mesaj silindi ve rapor kapatıldı.', messagesOnly: true },
  { action: 'suspend', label: 'Kullanıcıyı Askıya Al', done: 'Kullanıcı askıya alındı.', messagesOnly: false },
  { action: 'warn', label: 'Uyar & Kapat', done: 'Rapor çözümlendi.', messagesOnly: false },
];

export function reportActionsFor(report: ModerationReport) {
  return REPORT_ACTIONS.filter((row) => !row.messagesOnly || report.target_type === 'message');
}

/** Both roles act through the same route; the body carries the action only. */
export async function actOnReport(report: ModerationReport, action: ReportAction): Promise<boolean> {
  try {
    await services.adminResolveReport(report.id, action);
  } catch (error) {
    services.showToast('error', failureText(error, 'İşlem başarısız.'));
    return false;
  }
  const row = REPORT_ACTIONS.find((r) => r.action === action);
  services.showToast('success', row?.done ?? 'Rapor çözümlendi.');
  return true;
}

/** The service's verdict, or null when the check failed (the previous verdict then stays). */
export async function verifyChain(view: ConsoleView): Promise<AuditChainVerdict | null> {
  try {
    const verdict = await (view === 'admin' ? services.adminVerifyAuditChain() : services.verifyAuditChain());
    const toast = verdictToast(verdict);
    services.showToast(toast.kind, toast.text);
    return verdict;
  } catch {
    services.showToast('error', 'Erişim kayıt zinciri doğrulanamadı.');
    return null;
  }
}
