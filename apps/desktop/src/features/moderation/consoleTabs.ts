// Which tabs a staff member sees: admins all seven, everyone else who opens the console the three
// shared ones.

import type { SystemRole } from '../../api/records';

export type ConsoleTab = 'users' | 'overview' | 'market' | 'servers' | 'appeals' | 'reports' | 'audit';

export type ConsoleView = 'admin' | 'moderator';

export const CONSOLE_TABS: ReadonlyArray<{ id: ConsoleTab; label: string; adminOnly: boolean }> = [
  { id: 'users', label: 'Kullanıcılar & Yetkiler', adminOnly: true },
  { id: 'overview', label: 'Genel Bakış & Duyuru', adminOnly: true },
  { id: 'market', label: 'Market & T-Kristal (💎)', adminOnly: true },
  { id: 'servers', label: 'Sunucular & Roller', adminOnly: true },
  { id: 'appeals', label: '⚖️ Ban Açma Talepleri', adminOnly: false },
  { id: 'reports', label: 'Şikayetler (5651)', adminOnly: false },
  { id: 'audit', label: '5651 Erişim Kayıtları', adminOnly: false },
];

export function consoleView(role: SystemRole | (string & {}) | undefined): ConsoleView {
  return role === 'admin' ? 'admin' : 'moderator';
}

export function consoleTabs(view: ConsoleView) {
  return CONSOLE_TABS.filter((tab) => view === 'admin' || !tab.adminOnly);
}

export function initialConsoleTab(view: ConsoleView): ConsoleTab {
  return view === 'admin' ? 'users' : 'appeals';
}
