// A role's permission mask: nine bits shown as boxes in three columns, in this order.

export interface PermissionBit {
  name: string;
  value: number;
  label: string;
}

export const serverPermissionBits: PermissionBit[] = [
  { name: 'view_channels', value: 1, label: 'Kanalları Gör' },
  { name: 'send_messages', value: 2, label: 'Mesaj Gönder' },
  { name: 'attach_files', value: 4, label: 'Dosya Ekle' },
  { name: 'connect_voice', value: 1024, label: 'Ses Kanalına Bağlan' },
  { name: 'speak', value: 2048, label: 'Konuş' },
  { name: 'share_screen_1080p60', value: 4096, label: '1080p60 Ekran Paylaş' },
  { name: 'manage_messages', value: 1 << 20, label: 'Mesajları Yönet' },
  { name: 'manage_channels', value: 1 << 26, label: 'Kanalları Yönet' },
  { name: 'manage_roles', value: 1 << 27, label: 'Rolleri Yönet' },
];

/** Seeing, writing, joining voice, speaking and sharing the screen; files stay off. */
export const DEFAULT_ROLE_MASK = 7171;

export const DEFAULT_ROLE_COLOR = '#4f46e5';

const DEFAULT_ROLE_COLOR_VALUE = 0x4f46e5;

export function hasPermission(mask: number, bit: number): boolean {
  return (mask & bit) === bit;
}

export function togglePermission(mask: number, bit: number): number {
  return mask ^ bit;
}

/** The picker's "#rrggbb" as the integer the service stores; pure black or no number gives the default indigo. */
export function roleColorValue(hex: string): number {
  const value = Number.parseInt(hex.replace(/^#/, ''), 16);
  return Number.isFinite(value) && value !== 0 ? value : DEFAULT_ROLE_COLOR_VALUE;
}

/** "#" and six hexadecimal digits, for a role's colour dot. */
export function roleColorHex(colorRgb: number): string {
  return `#${(colorRgb & 0xffffff).toString(16).padStart(6, '0')}`;
}
