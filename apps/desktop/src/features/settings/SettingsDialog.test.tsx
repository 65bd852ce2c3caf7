import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { ServiceEndpoints } from '../../api/endpoints';
import type { ShellNavigation } from '../../shell/navigation';
import { clientStore } from '../../store';
import { fakeEndpoints, me, renderUi, settle, type FakeEndpoints } from '../../testing';

const endpoints = vi.hoisted(() => ({ current: null as unknown as FakeEndpoints }));
vi.mock('../../api/endpoints', async (original) => ({
  ...(await original<object>()),
  serviceEndpoints: new Proxy({}, { get: (_target, name) => endpoints.current[name as keyof ServiceEndpoints] }),
}));

const { SettingsDialog } = await import('./SettingsDialog');

const nav = { toggleGameMode: vi.fn(async () => undefined) } as unknown as ShellNavigation;
const sessions = [
  { id: 's1', device_name: 'Bu Bilgisayar', current: true, created_at: '2026-12-01T10:00:00Z' },
  { id: 's2', device_name: 'Oyun Bilgisayarı', current: false, created_at: '2026-12-02T10:00:00Z' },
];

function openDialog(given: Parameters<typeof fakeEndpoints>[0]) {
  endpoints.current = fakeEndpoints(given);
  const ui = renderUi(<SettingsDialog modal="settings" nav={nav} close={() => clientStore.getState().setModal(null)} />);
  const openTab = (id: string) => ui.click(`#settings-tab-${id}`);
  const button = (text: string) => ui.findAll<HTMLButtonElement>('button').find((b) => b.textContent?.trim() === text);
  return { ui, openTab, button };
}

beforeEach(() => {
  localStorage.clear();
  clientStore.getState().setUser(me);
  clientStore.getState().clearToast();
});

describe('settings dialog', () => {
  it('opens on the profile tab; every load stands alone and a failed one keeps its default', async () => {
    const { ui, openTab } = openDialog({
      listSessions: async () => sessions,
      get2faStatus: async () => ({ enabled: true, method: 'sms', sms_phone: '+905551112233' }),
    });
    expect(ui.find('[role="tab"][aria-selected="true"]')?.textContent).toBe('Profil & Hesap');
    await settle();

    // The catalogue failed: the owned-items box offers the quests instead.
    expect(ui.texts('[data-part="owned-cosmetics"] button')).toContain('🎯 Görevlere Git');
    openTab('privacy');
    // The privacy record failed: its switches stay unusable rather than sending guessed values.
    expect(ui.findAll<HTMLButtonElement>('[role="switch"]').every((s) => s.disabled)).toBe(true);
    expect(ui.texts('[data-part="sessions"] h3')).toEqual(['Aktif Oturumlar (2)']);
    expect(ui.texts('[data-part="blocks"] p')).toEqual(['Engellenmiş kullanıcı bulunmuyor.']);
    openTab('extras');
    expect(ui.texts('[data-part="twofa-status"]')).toEqual(['✓ Aktif Koruma (SMS Doğrulama • +905551112233)']);
    // Without the host autostart answers off.
    expect(ui.find(`[role="switch"][aria-label="🚀 Bilgisayar Açıldığında Tomiza'yı Otomatik Başlat"]`)?.getAttribute('aria-checked')).toBe('false');
  });

  it.each([
    ['keeps a session whose end the service refused', false, 2],
    ['drops a session the service ended', true, 1],
  ])('%s', async (_case, ends, rows) => {
    const { ui, openTab } = openDialog({
      listSessions: async () => sessions,
      revokeSession: async () => {
        if (!ends) throw new Error('500');
      },
    });
    await settle();
    openTab('privacy');
    ui.click(ui.findAll('[data-part="sessions"] button').find((b) => b.textContent === 'Sonlandır')!);
    await settle();
    expect(ui.findAll('[data-part="sessions"] li')).toHaveLength(rows);
    expect(endpoints.current.calls.revokeSession).toEqual([['s2']]);
  });

  it('asks for one authenticator set-up however often its method is picked, and a new one after two-factor was turned off', async () => {
    let setups = 0;
    const { ui, openTab, button } = openDialog({
      get2faStatus: async () => ({ enabled: false, method: 'none' }),
      setup2fa: async () => ({ qr_svg: `<svg id="${(setups += 1)}"/>`, secret_base32: `GEZDGNBV${setups}` }),
      enable2fa: async () => undefined,
      disable2fa: async () => undefined,
    });
    await settle();
    openTab('extras');
    expect(button('QR Kodu Oluştur')).toBeDefined();
    ui.click(button('📱 Authenticator QR Kodu')!);
    await settle();
    ui.click(button('📱 Authenticator QR Kodu')!);
    await settle();
    expect(setups).toBe(1);
    expect(ui.find('[data-part="totp-qr"]')?.getAttribute('src')).toBe('data:image/svg+xml;utf8,%3Csvg%20id%3D%221%22%2F%3E');

    ui.type('[placeholder="Uygulamadaki 6 haneli kod"]', '123456');
    ui.click(button('Doğrula & Aç')!);
    await settle();
    expect(endpoints.current.calls.enable2fa).toEqual([['123456']]);
    ui.click(button('2FA Kapat')!);
    await settle();
    expect(clientStore.getState().toast).toEqual({ kind: 'info', text: 'İki aşamalı doğrulama devre dışı bırakıldı.' });
    ui.click(button('📱 Authenticator QR Kodu')!);
    await settle();
    expect(setups).toBe(2);
  });

  it('links an account as typed and then shows exactly what the service lists', async () => {
    const { ui, openTab, button } = openDialog({
      listLinkedAccounts: async () => [{ provider: 'steam', handle: 'gece', rank_label: '' }],
      upsertLinkedAccount: async () => undefined,
    });
    await settle();
    openTab('extras');
    ui.type('[placeholder="Oyuncu Adı / Etiket (örn: Oyuncu#TR1)"]', ' Oyuncu#TR1 ');
    ui.click(button('Bağla')!);
    await settle();
    expect(endpoints.current.calls.upsertLinkedAccount).toEqual([['riot', ' Oyuncu#TR1 ', '']]);
    expect(ui.texts('[data-part="linked-accounts"] li')).toEqual(['STEAM: gece']);
    expect(ui.find<HTMLInputElement>('[placeholder="Oyuncu Adı / Etiket (örn: Oyuncu#TR1)"]')?.value).toBe('');
  });

  it('switches to another saved account with its tokens and forgets an entry without signing out', async () => {
    const saved = [
      { userId: 'me', username: 'ada', displayName: 'Ada', accessToken: 'a-ada', refreshToken: 'r-ada' },
      { userId: 'u9', username: 'bora', displayName: 'Bora', accessToken: 'a-bora', refreshToken: 'r-bora' },
    ];
    localStorage.setItem('tomiza_saved_accounts', JSON.stringify(saved));
    localStorage.setItem('tomiza_access_token', 'a-ada');
    clientStore.getState().setModal('settings');
    const { ui, openTab } = openDialog({ getMe: async () => ({ ...me, id: 'u9', username: 'bora' }) });
    await settle();
    openTab('extras');
    const chips = () => ui.findAll('[data-part="saved-accounts"] li');
    expect(chips().map((chip) => [...chip.querySelectorAll('button')].map((b) => b.textContent))).toEqual([['×'], ['Geç', '×']]);

    ui.click(chips()[0].querySelector('button')!);
    expect(ui.find('[data-part="saved-accounts"]')).toBeNull();
    expect(clientStore.getState().user?.id).toBe('me');

    localStorage.setItem('tomiza_saved_accounts', JSON.stringify(saved));
    ui.rerender(<></>);
    const again = openDialog({ getMe: async () => ({ ...me, id: 'u9', username: 'bora' }) });
    await settle();
    again.openTab('extras');
    again.ui.click(again.button('Geç')!);
    await settle();
    expect(localStorage.getItem('tomiza_access_token')).toBe('a-bora');
    expect(clientStore.getState().user?.username).toBe('bora');
    expect(clientStore.getState().modal).toBeNull();
    expect(clientStore.getState().toast).toEqual({ kind: 'success', text: '@bora hesabına geçildi!' });
  });
});
