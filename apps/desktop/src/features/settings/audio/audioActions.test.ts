import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clientStore } from '../../../store';

const media = vi.hoisted(() => ({ setPttMode: vi.fn(), setAudioDevices: vi.fn() }));
vi.mock('./settingsMedia', () => ({ settingsMedia: { ...media, listAudioDevices: vi.fn(), startMicTest: vi.fn() } }));

const { configurePtt, setCloseToTray, testServiceAddress } = await import('./audioActions');

/** A desktop host whose commands answer through the given function. */
function installHost(answer: (command: string, args: Record<string, unknown>) => unknown) {
  const invoke = vi.fn(async (command: string, args: Record<string, unknown>) => answer(command, args));
  window.__TOMIZA_IPC__ = { invoke, listen: async () => 1, unlisten: () => undefined };
  return invoke;
}

const store = () => clientStore.getState();

beforeEach(() => {
  store().patchVoice({ pttEnabled: false, pttKey: 'Mouse4' });
  store().setMinimizeToTray(true);
  store().clearToast();
  media.setPttMode.mockClear();
});
afterEach(() => {
  delete window.__TOMIZA_IPC__;
  vi.unstubAllGlobals();
});

describe('push-to-talk', () => {
  it.each([
    ['on with a new key', true, 'F2'],
    ['off, keeping the last key', false, 'Mouse5'],
  ])('turns %s in the store, the media room and the host', async (_case, on, key) => {
    const invoke = installHost(() => null);
    configurePtt(on, key);
    expect(store().voice).toMatchObject({ pttEnabled: on, pttKey: key });
    expect(media.setPttMode).toHaveBeenCalledWith(on);
    expect(invoke).toHaveBeenCalledWith('configure_ptt', { enabled: on, keyName: key });
  });

  it('keeps the choice when the host refuses it', async () => {
    installHost(() => Promise.reject('Bilinmeyen tuş'));
    configurePtt(true, 'V');
    await Promise.resolve();
    expect(store().voice).toMatchObject({ pttEnabled: true, pttKey: 'V' });
    expect(store().toast).toBeNull();
  });
});

describe('close to tray', () => {
  it('shows the state the host answered', async () => {
    installHost(() => true);
    await setCloseToTray(false);
    expect(store().minimizeToTray).toBe(true);
  });

  it('returns to the earlier state and says so when the host fails', async () => {
    installHost(() => Promise.reject('kayıt yok'));
    await setCloseToTray(false);
    expect(store().minimizeToTray).toBe(true);
    expect(store().toast).toEqual({ kind: 'error', text: 'Sistem tepsisi ayarı güncellenemedi.' });
  });

  it('changes only the store without the host', async () => {
    await setCloseToTray(false);
    expect(store().minimizeToTray).toBe(false);
  });
});

describe('service address test', () => {
  it.each([
    ['an empty field does nothing', '   ', null, null],
    ['a text that is no address is refused and not stored', 'abc', null, 'Geçerli bir sunucu adresi girin (http:// veya https:// ile başlamalı).'],
  ])('%s', async (_case, text, stored, toast) => {
    localStorage.removeItem('tomiza_api_base_url');
    const fetchSpy = vi.fn();
    vi.stubGlobal('fetch', fetchSpy);
    await testServiceAddress(text);
    expect(localStorage.getItem('tomiza_api_base_url')).toBe(stored);
    expect(store().toast?.text ?? null).toBe(toast);
    expect(fetchSpy).not.toHaveBeenCalled();
  });

  it('stores an unreachable address and reports it, asking nobody else', async () => {
    const fetchSpy = vi.fn(async () => Promise.reject(new TypeError('Failed to fetch')));
    vi.stubGlobal('fetch', fetchSpy);
    await testServiceAddress(' http://10.0.0.9:8080/ ');
    expect(localStorage.getItem('tomiza_api_base_url')).toBe('http://10.0.0.9:8080');
    expect(fetchSpy.mock.calls.map((call) => (call as unknown[])[0])).toEqual(['http://10.0.0.9:8080/healthz']);
    expect(store().toast).toEqual({
      kind: 'error',
      text: 'Sunucu adresi kaydedildi fakat şu an ulaşılamıyor. Sunucunun açık olduğundan emin olun.',
    });
  });
});
