import { describe, expect, it, vi } from 'vitest';
import { fakeSettings } from '../../../testing/testSettings';
import { probeServiceHealth } from './serviceAddress';

describe('push-to-talk', () => {
  it.each([
    ['on with a new key', true, 'F2'],
    ['off, keeping the last key', false, 'Mouse5'],
  ])('turns %s in the store, the media room and the host', async (_case, on, key) => {
    const { actions, host, media, state } = fakeSettings({}, { host: { isHostPresent: () => true } });
    actions.configurePtt(on, key);
    expect(state().voice).toMatchObject({ pttEnabled: on, pttKey: key });
    expect(media.setPttMode).toHaveBeenCalledWith(on);
    expect(host.configurePtt).toHaveBeenCalledWith(on, key);
  });

  it('keeps the choice when the host refuses it', async () => {
    const { actions, state } = fakeSettings({}, { host: { isHostPresent: () => true, configurePtt: () => Promise.reject('Bilinmeyen tuş') } });
    actions.configurePtt(true, 'V');
    await Promise.resolve();
    expect(state().voice).toMatchObject({ pttEnabled: true, pttKey: 'V' });
    expect(state().toast).toBeNull();
  });

  it('asks no host in a plain browser', () => {
    const { actions, host, media } = fakeSettings();
    actions.configurePtt(true, 'F2');
    expect(media.setPttMode).toHaveBeenCalledWith(true);
    expect(host.configurePtt).not.toHaveBeenCalled();
  });
});

describe('close to tray', () => {
  it('shows the state the host answered', async () => {
    const { actions, state } = fakeSettings({}, { host: { setMinimizeToTray: async () => true } });
    await actions.setCloseToTray(false);
    expect(state().minimizeToTray).toBe(true);
  });

  it('returns to the earlier state and says so when the host fails', async () => {
    const { actions, state } = fakeSettings({}, { host: { setMinimizeToTray: () => Promise.reject('kayıt yok') } });
    state().setMinimizeToTray(true);
    await actions.setCloseToTray(false);
    expect(state().minimizeToTray).toBe(true);
    expect(state().toast).toEqual({ kind: 'error', text: 'Sistem tepsisi ayarı güncellenemedi.' });
  });

  it('changes only the store without the host', async () => {
    const { actions, state } = fakeSettings();
    state().setMinimizeToTray(true);
    await actions.setCloseToTray(false);
    expect(state().minimizeToTray).toBe(false);
  });
});

describe('service address test', () => {
  it.each([
    ['an empty field does nothing', '   ', null],
    ['a text that is no address is refused and not stored', 'abc', 'Geçerli bir sunucu adresi girin (http:// veya https:// ile başlamalı).'],
  ])('%s', async (_case, text, toast) => {
    const probe = vi.fn();
    const { actions, savedAddresses, state } = fakeSettings({}, { probe });
    await actions.testServiceAddress(text);
    expect(savedAddresses).toEqual([]);
    expect(state().toast?.text ?? null).toBe(toast);
    expect(probe).not.toHaveBeenCalled();
  });

  it('stores an unreachable address and reports it, asking nobody else', async () => {
    const fetchSpy = vi.fn(async () => Promise.reject(new TypeError('Failed to fetch')));
    const { actions, savedAddresses, state } = fakeSettings({}, { probe: (base) => probeServiceHealth(base, fetchSpy) });
    await actions.testServiceAddress(' http://10.0.0.9:8080/ ');
    expect(savedAddresses).toEqual(['http://10.0.0.9:8080']);
    expect(fetchSpy.mock.calls.map((call) => (call as unknown[])[0])).toEqual(['http://10.0.0.9:8080/healthz']);
    expect(state().toast).toEqual({
      kind: 'error',
      text: 'Sunucu adresi kaydedildi fakat şu an ulaşılamıyor. Sunucunun açık olduğundan emin olun.',
    });
  });
});
