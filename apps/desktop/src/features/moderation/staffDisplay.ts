// Texts of the appeals, reports and access-log tabs, and of the user rows.

import type { AuditChainVerdict } from '../../api/endpoints';
import type { AccountStatus } from '../../api/records';
import type { BanAppealRecord, ModerationReport } from './moderationTypes';

export type Tone = 'amber' | 'emerald' | 'rose';

export function isServerAppeal(appeal: BanAppealRecord): boolean {
  return appeal.appeal_kind === 'server';
}

export function appealHeading(appeal: BanAppealRecord): string {
  return isServerAppeal(appeal) ? '🏰 Sunucu Ban Açma Talebi' : '👤 Kullanıcı Ban Açma Talebi';
}

export function appealStatusPill(status: string): { text: string; tone: Tone } {
  if (status === 'pending') return { text: 'İnceleme Bekliyor', tone: 'amber' };
  if (status === 'approved') return { text: '✓ Onaylandı', tone: 'emerald' };
  return { text: '✕ Reddedildi (Kara Liste)', tone: 'rose' };
}

/** The wording after "✓ Banı Aç " and "✕ Reddet " names what the decision does to a server. */
export function appealButtonSuffixes(appeal: BanAppealRecord): { approve: string; reject: string } {
  return isServerAppeal(appeal)
    ? { approve: '(Sohbet Geçmişini Sıfırla)', reject: '(Sunucuyu Yok Et & Maili Kara Listeye Al)' }
    : { approve: '', reject: '(Maili Kara Listeye Al)' };
}

export function offendingLines(appeal: BanAppealRecord): string[] {
  return (appeal.offending_messages ?? []).map((m) => `• [${m.category}] “${m.message}”`);
}

export function reportHead(report: ModerationReport): string {
  return `[${report.target_type.toUpperCase()}] ${report.reason_code}`;
}

export function reporterLine(report: ModerationReport): string {
  return `Bildiren: @${report.reporter_username || 'üye'}`;
}

export function verdictLine(verdict: AuditChainVerdict): string {
  return verdict.intact
    ? `DOĞRULANDI (${verdict.checked_entries} kayıt kurcalanmamış)`
    : `UYARI: #${verdict.broken_at_id} kaydında tutarsızlık`;
}

export function verdictToast(verdict: AuditChainVerdict): { kind: 'success' | 'error'; text: string } {
  return verdict.intact
    ? { kind: 'success', text: `5651 SHA-256 kayıt zinciri doğrulandı (${verdict.checked_entries} kayıt bütün).` }
    : { kind: 'error', text: `Uyarı: #${verdict.broken_at_id} kaydında tutarsızlık!` };
}

/** Always followed by "…", even when the hash is no longer than what is shown. */
export function shortHash(hash: string): string {
  return `${hash.slice(0, 12)}…`;
}

/** The download's name carries today's date in UTC, not the local one. */
export function auditFileName(now: Date): string {
  return `tomiza-5651-kayitlar-${now.toISOString().slice(0, 10)}.json`;
}

export function accountStatusLabel(status: AccountStatus | (string & {})): { text: string; tone: Tone } {
  if (status === 'active') return { text: 'Aktif', tone: 'emerald' };
  if (status === 'suspended') return { text: 'Askıda', tone: 'rose' };
  return { text: 'Yasaklı', tone: 'rose' };
}
