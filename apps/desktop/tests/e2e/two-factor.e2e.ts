// Setting up two-factor sign-in as a user would: the settings show the service's QR code, which a
// scanner reads back as the authenticator address with the key shown beside it, and the code of that
// key turns two-factor on. In Chromium against the fake service.

import { describe, expect, it } from 'vitest';
import { decodeQR } from 'qr/decode.js';
import { journeyPerFile } from './harness';
import { eventually, openSignedIn } from './shellSupport';

const journey = journeyPerFile();

describe('two-factor set-up', () => {
  it('shows a QR code that scans as the authenticator address, and the code of its key turns two-factor on', async () => {
    const { page } = journey.keep(await openSignedIn(journey));
    await page.getByRole('button', { name: 'Ayarlar, Temalar, 2FA ve Destek' }).click();
    await page.getByRole('tab', { name: '2FA, Bağlantılar & Erişim' }).click();
    await page.getByRole('button', { name: 'QR Kodu Oluştur' }).click();
    const qr = page.locator('[data-part="totp-qr"]');
    await eventually(() => qr.evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth > 0)).toBe(true);

    // The picture as the page draws it, at the size it is shown, on its white tile.
    const pixels = await qr.evaluate((img: HTMLImageElement) => {
      const size = 288;
      const canvas = document.createElement('canvas');
      canvas.width = size;
      canvas.height = size;
      const context = canvas.getContext('2d')!;
      context.fillStyle = '#fff';
      context.fillRect(0, 0, size, size);
      context.drawImage(img, 0, 0, size, size);
      return { width: size, height: size, data: Array.from(context.getImageData(0, 0, size, size).data) };
    });
    const address = decodeQR({ width: pixels.width, height: pixels.height, data: new Uint8Array(pixels.data) });
    const secret = (await page.locator('[data-part="totp-secret"]').textContent())?.trim() ?? '';
    expect(secret).toMatch(/^[A-Z2-7]{16,}$/);
    expect(address).toBe(`otpauth://totp/Tomiza%3Ademo?secret=${secret}&issuer=Tomiza`);

    await page.getByPlaceholder('Uygulamadaki 6 haneli kod').fill(journey.service.control.totp('demo').code);
    await page.getByRole('button', { name: 'Doğrula & Aç' }).click();
    await eventually(() => page.locator('[data-part="toast"]').textContent()).toBe('Authenticator QR 2FA başarıyla aktifleştirildi!');
  });
});
