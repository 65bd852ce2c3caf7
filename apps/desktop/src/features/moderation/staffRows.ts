// The console's fixed rows: the user controls, the new item form and the report actions.

import type { ReportAction } from '../../api/endpoints';
import type { ModerationReport } from './moderationTypes';

export type UserControl = 'verify' | 'suspend' | 'ban' | 'activate' | 'grant' | 'revoke';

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

export const DEFAULT_ITEM_DESCRIPTION = 'Özel Tomiza Market dijital ürünü';

export const REPORT_ACTIONS: ReadonlyArray<{ action: ReportAction; label: string; done: string; messagesOnly: boolean }> = [
  { action: 'delete_message', label: 'Mesajı Sil', done: 'Mesaj silindi ve rapor kapatıldı.', messagesOnly: true },
  { action: 'suspend', label: 'Kullanıcıyı Askıya Al', done: 'Kullanıcı askıya alındı.', messagesOnly: false },
  { action: 'warn', label: 'Uyar & Kapat', done: 'Rapor çözümlendi.', messagesOnly: false },
];

export function reportActionsFor(report: ModerationReport) {
  return REPORT_ACTIONS.filter((row) => !row.messagesOnly || report.target_type === 'message');
}
