import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clientStore } from '../../../store';
import { changeAutostart, saveAppPin } from './extrasActions';

const store = () => clientStore.getState();

beforeEach(() => {
  localStorage.clear();
  store().clearToast();
});
afterEach(() => {
  delete window.__TOMIZA_IPC__;
});

describe('app PIN', () => {
  it('stores even a one-letter PIN, trimmed and only as a digest, and a blank field removes it', async () => {
    await saveAppPin(' x ');
    const stored = localStorage.getItem('tomiza_app_pin');
    expect(stored).toMatch(/^pbkdf2-sha256\$/);
    expect(store().appLocked).toBe(false);
    expect(store().toast).toEqual({ kind: 'success', text: 'Uygulama PIN kilidi aktif edildi!' });
    expect(await store().unlockApp('x')).toBe(true);

    await saveAppPin('   ');
    expect(localStorage.getItem('tomiza_app_pin')).toBeNull();
    expect(store().appPinHash).toBeNull();
    expect(store().toast).toEqual({ kind: 'info', text: 'PIN kilidi kaldırıldı.' });
  });
});

describe('autostart', () => {
  it.each([
    ['the state the host answered', () => false, false, { kind: 'success', text: 'Otomatik başlatma kapatıldı.' }],
    ['nothing when the host refuses', () => Promise.reject('Otomatik başlatma kaydı oluşturulamadı.'), null, { kind: 'error', text: 'Otomatik başlatma ayarı güncellenemedi.' }],
  ])('answers %s', async (_case, answer, result, toast) => {
    window.__TOMIZA_IPC__ = { invoke: vi.fn(async () => answer()), listen: async () => 1, unlisten: () => undefined };
    expect(await changeAutostart(true)).toBe(result);
    expect(store().toast).toEqual(toast);
  });

  it('answers the request itself without the host', async () => {
    expect(await changeAutostart(true)).toBe(true);
    expect(store().toast).toEqual({ kind: 'success', text: 'Tomiza bilgisayar açıldığında otomatik başlayacak.' });
  });
});
