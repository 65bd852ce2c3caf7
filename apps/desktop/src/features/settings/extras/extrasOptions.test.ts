import { describe, expect, it } from 'vitest';
import { kvkkExportFileName } from '../privacy/kvkkExport';
import { linkedAccountChipText, qrImageSource, twoFactorStatusLine } from './extrasOptions';

describe('tab texts', () => {
  it.each([
    [false, 'none', '', 'İster Authenticator uygulamasından QR okutarak, ister cep telefonuna SMS kodu ile koruma aç'],
    [true, 'totp', '', '✓ Aktif Koruma (Authenticator QR Uygulaması)'],
    [true, 'none', '+905550000000', '✓ Aktif Koruma (Authenticator QR Uygulaması)'],
    [true, 'sms', '+905550000000', '✓ Aktif Koruma (SMS Doğrulama • +905550000000)'],
    [true, 'sms', '', '✓ Aktif Koruma (SMS Doğrulama)'],
  ])('two-factor status (enabled %s, %s, %j)', (enabled, method, phone, line) => {
    expect(twoFactorStatusLine(enabled, method, phone)).toBe(line);
  });

  it.each([
    [{ provider: 'riot', handle: 'Oyuncu#TR1', rank_label: 'Yücelik 2' }, 'RIOT: Oyuncu#TR1 (Yücelik 2)'],
    [{ provider: 'steam', handle: '', rank_label: '' }, 'STEAM: '],
  ])('linked account chip %j', (account, text) => {
    expect(linkedAccountChipText(account)).toBe(text);
  });

  it('makes the QR code an image address that carries the markup only as encoded data', () => {
    const source = qrImageSource('<svg onload="alert(1)"><rect/></svg>');
    expect(source.startsWith('data:image/svg+xml;utf8,')).toBe(true);
    expect(source).not.toMatch(/[<>"]/);
    expect(decodeURIComponent(source.slice('data:image/svg+xml;utf8,'.length))).toBe('<svg onload="alert(1)"><rect/></svg>');
  });

  it.each([
    ['2026-12-12T23:59:59Z', 'tomiza-verilerim-2026-12-12.json'],
    ['2026-12-13T00:00:01+03:00', 'tomiza-verilerim-2026-12-12.json'],
  ])('names the export of %s by the UTC date', (now, name) => {
    expect(kvkkExportFileName(new Date(now))).toBe(name);
  });
});
