// Fixed choice lists of the people dialogs, in the order they are offered.

import type { PresenceStatus } from '../../api/records';

export interface Choice<V extends string = string> {
  value: V;
  label: string;
}

/** The user card's own report reasons; "harassment" is chosen at first. */
export const CARD_REPORT_REASONS: Choice[] = [
  { value: 'harassment', label: 'Taciz veya Zorbalık' },
  { value: 'threats', label: 'Tehdit veya Şantaj' },
  { value: 'scam', label: 'Dolandırıcılık / Sahte Link' },
  { value: 'obscenity', label: 'Müstehcen Rahatsızlık' },
  { value: 'hate_speech', label: 'Nefret Söylemi / Hakaret' },
  { value: 'other', label: 'Diğer Kural İhlali' },
];

/** The report dialog's reasons; "harassment" is chosen at first. */
export const REPORT_REASONS: Choice[] = [
  { value: 'illegal_content', label: 'Yasa Dışı İçerik' },
  { value: 'harassment', label: 'Taciz / Zorbalık' },
  { value: 'hate_speech', label: 'Nefret Söylemi' },
  { value: 'spam', label: 'Spam / Dolandırıcılık' },
  { value: 'copyright', label: 'Telif Hakkı İhlali' },
  { value: 'other', label: 'Diğer' },
];

export const DEFAULT_REPORT_REASON = 'harassment';

/** Support ticket categories; the first is the default. */
export const SUPPORT_CATEGORIES: Choice[] = [
  { value: 'payment', label: '💳 Ödeme / Kristal Destek' },
  { value: 'bug', label: '🐞 Hata / Çökme Bildirimi' },
  { value: 'creator', label: '🎥 Doğrulanmış Yayıncı Rozet Başvurusu' },
  { value: 'account', label: '🔐 Hesap & Güvenlik' },
];

export const PRESENCE_CHOICES: Choice<PresenceStatus>[] = [
  { value: 'online', label: '🟢 Çevrimiçi' },
  { value: 'in_game', label: '🎮 Oyunda' },
  { value: 'idle', label: '🌙 Boşta' },
  { value: 'dnd', label: '⛔ Meşgul' },
];

/** Game-activity presets of the status picker. */
export const statusPresets = [
  'Valorant • Rekabetçi',
  'Counter-Strike 2 • Premier',
  'League of Legends • Dereceli',
  'EA SPORTS FC • Ultimate Team',
  'Rust • Hayatta Kalma',
  'GTA V • Roleplay',
  'Minecraft • Dünyada',
  'Takım Arıyor (LFG)',
] as const;

/** The word after a friend's handle: "idle" and "dnd" read as offline, though their dots keep their colours. */
export function presenceWord(presence: string | null | undefined): string {
  if (presence === 'online') return 'Çevrimiçi';
  if (presence === 'in_game') return 'Oyunda';
  return 'Çevrimdışı';
}
