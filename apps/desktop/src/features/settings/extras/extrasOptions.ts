// Texts and choices of the two-factor, connections and access tab.

import type { LinkedAccountRecord, TwoFactorMethod } from '../../../api/endpoints';

export const linkedAccountProviders: readonly { id: string; label: string }[] = [
  { id: 'riot', label: 'Riot Games (Valorant / LoL)' },
  { id: 'steam', label: 'Steam' },
  { id: 'epic', label: 'Epic Games' },
  { id: 'spotify', label: 'Spotify' },
  { id: 'twitch', label: 'Twitch' },
  { id: 'kick', label: 'Kick' },
];

export const colorblindOptions: readonly { id: string; label: string }[] = [
  { id: 'none', label: 'Standart' },
  { id: 'protanopia', label: 'Renk Körlüğü Dostu' },
  { id: 'high-contrast', label: 'Yüksek Kontrast' },
];

export const languageOptions: readonly { id: string; label: string }[] = [
  { id: 'tr', label: 'Türkçe' },
  { id: 'en', label: 'English' },
  { id: 'de', label: 'Deutsch' },
];

export function linkedAccountChipText(account: LinkedAccountRecord): string {
  const rank = account.rank_label ? ` (${account.rank_label})` : '';
  return `${account.provider.toUpperCase()}: ${account.handle}${rank}`;
}

export function twoFactorStatusLine(enabled: boolean, method: TwoFactorMethod | (string & {}), phone: string): string {
  if (!enabled) return 'İster Authenticator uygulamasından QR okutarak, ister cep telefonuna SMS kodu ile koruma aç';
  if (method !== 'sms') return '✓ Aktif Koruma (Authenticator QR Uygulaması)';
  return phone ? `✓ Aktif Koruma (SMS Doğrulama • ${phone})` : '✓ Aktif Koruma (SMS Doğrulama)';
}

/**
 * The QR code as an image address: the service's SVG text is only ever an image source, never
 * markup in the page, so nothing in it can run or reach the page.
 */
export function qrImageSource(qrSvg: string): string {
  return `data:image/svg+xml;utf8,${encodeURIComponent(qrSvg)}`;
}
