import { describe, expect, it } from 'vitest';
import { fakeSettings } from '../../../testing/testSettings';

describe('app PIN', () => {
  it('stores even a one-letter PIN, trimmed and only as a digest, and a blank field removes it', async () => {
    const { actions, storage, state } = fakeSettings();
    await actions.saveAppPin(' x ');
    expect(storage.getItem('tomiza_app_pin')).toMatch(/^pbkdf2-sha256\$/);
    expect(state().appLocked).toBe(false);
    expect(state().toast).toEqual({ kind: 'success', text: 'Uygulama PIN kilidi aktif edildi!' });
    expect(await state().unlockApp('x')).toBe(true);

    await actions.saveAppPin('   ');
    expect(storage.getItem('tomiza_app_pin')).toBeNull();
    expect(state().appPinHash).toBeNull();
    expect(state().toast).toEqual({ kind: 'info', text: 'PIN kilidi kaldırıldı.' });
  });
});

describe('autostart', () => {
  it.each([
    ['the state the host answered', () => Promise.resolve(false), false, { kind: 'success', text: 'Otomatik başlatma kapatıldı.' }],
    ['nothing when the host refuses', () => Promise.reject('Otomatik başlatma kaydı oluşturulamadı.'), null, { kind: 'error', text: 'Otomatik başlatma ayarı güncellenemedi.' }],
  ])('answers %s', async (_case, answer, result, toast) => {
    const { actions, state } = fakeSettings({}, { host: { setAutostartEnabled: answer } });
    expect(await actions.changeAutostart(true)).toBe(result);
    expect(state().toast).toEqual(toast);
  });

  it('answers the request itself without the host', async () => {
    const { actions, state } = fakeSettings();
    expect(await actions.changeAutostart(true)).toBe(true);
    expect(state().toast).toEqual({ kind: 'success', text: 'Tomiza bilgisayar açıldığında otomatik başlayacak.' });
  });
});
