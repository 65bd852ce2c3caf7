import { describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../api/apiError';
import { act } from 'preact/test-utils';
import type { ShellNavigation } from '../../store';
import { fieldsWithoutName, namesHidingText, renderUi, repeatedButtonNames, settle, untiedTabs } from '../../testing';
import { marketItem } from '../../testing/testItems';
import { SettingsDialog } from './SettingsDialog';
import { fakeSettings } from '../../testing/testSettings';
import { SettingsActionsContext } from './settingsContext';

const nav = { toggleGameMode: vi.fn(async () => undefined) } as unknown as ShellNavigation;
const sessions = [
  { id: 's1', device_name: 'Bu Bilgisayar', current: true, created_at: '2026-12-01T10:00:00Z' },
  { id: 's2', device_name: 'Oyun Bilgisayarı', current: false, created_at: '2026-12-02T10:00:00Z' },
];

function openDialog(given: Parameters<typeof fakeSettings>[0], stored: Record<string, string> = {}) {
  const fakes = fakeSettings(given, { stored });
  const close = () => fakes.state().setModal(null);
  const ui = renderUi(
    <SettingsActionsContext.Provider value={fakes.actions}>
      <SettingsDialog modal="settings" nav={nav} close={close} />
    </SettingsActionsContext.Provider>,
  );
  const openTab = (id: string) => ui.click(`#settings-tab-${id}`);
  const button = (text: string) => ui.findAll<HTMLButtonElement>('button').find((b) => b.textContent?.trim() === text);
  return { ...fakes, ui, openTab, button };
}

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
    const { ui, openTab, api } = openDialog({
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
    expect(api.calls.revokeSession).toEqual([['s2']]);
  });

  it('asks for one authenticator set-up however often its method is picked, and a new one after two-factor was turned off', async () => {
    let setups = 0;
    const { ui, openTab, button, api, state } = openDialog({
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
    // Enter in the code's field confirms it, as the button does, and a second Enter while that runs sends nothing more.
    const enter = () => ui.find('[placeholder="Uygulamadaki 6 haneli kod"]')!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
    act(() => {
      enter();
      enter();
    });
    await settle();
    expect(api.calls.enable2fa).toEqual([['123456']]);
    ui.click(button('2FA Kapat')!);
    await settle();
    expect(state().toast).toEqual({ kind: 'info', text: 'İki aşamalı doğrulama devre dışı bırakıldı.' });
    ui.click(button('📱 Authenticator QR Kodu')!);
    await settle();
    expect(setups).toBe(2);
  });

  it('links an account as typed and then shows exactly what the service lists', async () => {
    const { ui, openTab, button, api } = openDialog({
      listLinkedAccounts: async () => [{ provider: 'steam', handle: 'gece', rank_label: '' }],
      upsertLinkedAccount: async () => undefined,
    });
    await settle();
    openTab('extras');
    ui.type('[placeholder="Oyuncu Adı / Etiket (örn: Oyuncu#TR1)"]', ' Oyuncu#TR1 ');
    ui.click(button('Bağla')!);
    await settle();
    expect(api.calls.upsertLinkedAccount).toEqual([['riot', ' Oyuncu#TR1 ', '']]);
    expect(ui.texts('[data-part="linked-accounts"] li')).toEqual(['STEAM: gece']);
    expect(ui.find<HTMLInputElement>('[placeholder="Oyuncu Adı / Etiket (örn: Oyuncu#TR1)"]')?.value).toBe('');
  });

  it('switches to another saved account with its tokens and forgets an entry without signing out', async () => {
    const saved = [
      { userId: 'me', username: 'ada', displayName: 'Ada', accessToken: 'a-ada', refreshToken: 'r-ada' },
      { userId: 'u9', username: 'bora', displayName: 'Bora', accessToken: 'a-bora', refreshToken: 'r-bora' },
    ];
    const stored = { tomiza_saved_accounts: JSON.stringify(saved) };
    const first = openDialog({}, stored);
    await settle();
    first.openTab('extras');
    const chips = () => first.ui.findAll('[data-part="saved-accounts"] li');
    expect(chips().map((chip) => [...chip.querySelectorAll('button')].map((b) => b.textContent))).toEqual([['×'], ['Geç', '×']]);

    first.ui.click(chips()[0].querySelector('button')!);
    expect(first.ui.find('[data-part="saved-accounts"]')).toBeNull();
    expect(JSON.parse(first.storage.getItem('tomiza_saved_accounts') ?? '[]')).toEqual([saved[1]]);
    expect(first.state().user?.id).toBe('me');
    expect(first.session.signOutOfPage).not.toHaveBeenCalled();
    expect(first.session.switchToSavedAccount).not.toHaveBeenCalled();

    first.ui.rerender(<></>);
    const again = openDialog({}, stored);
    await settle();
    again.openTab('extras');
    again.ui.click(again.button('Geç')!);
    await settle();
    expect(again.session.switchToSavedAccount.mock.calls).toEqual([[saved[1]]]);
  });

  it('signs out through the session and opens the support dialog from the rail', async () => {
    const { ui, button, session, state } = openDialog({});
    await settle();
    ui.click(button('Destek & Hata Bildir')!);
    expect(state().modal).toBe('support');
    ui.click(button('Çıkış Yap')!);
    expect(session.signOutOfPage).toHaveBeenCalledTimes(1);
  });

  it('ties each tab to its panel and names the row of tabs apart from the rail around it', async () => {
    const { ui } = openDialog({});
    await settle();
    expect(untiedTabs(ui.host)).toEqual([]);
    await settle();
  });

  it('an entrance sound is kept for the next join and heard as it is chosen', async () => {
    const { ui, openTab, button, tones, state } = openDialog({});
    await settle();
    openTab('appearance');
    ui.click(button('Cyber Pulse')!);
    expect(state().voice.entranceSound).toBe('cyber');
    expect(tones.playVoiceJoin.mock.calls).toEqual([['cyber']]);
    expect(button('Cyber Pulse')?.getAttribute('aria-pressed')).toBe('true');
  });
});

describe('field names', () => {
  // A placeholder is gone once the field is typed into, so it cannot be a field's only name.
  it.each(['profile', 'appearance', 'audio', 'privacy', 'extras'])('every field of the %s tab has a label of its own', async (tab) => {
    const { ui, openTab } = openDialog({});
    await settle();
    openTab(tab);
    await settle();
    expect(fieldsWithoutName(ui.host)).toEqual([]);
  });

  it('every two-factor code and phone field has a label of its own', async () => {
    const { ui, openTab, button } = openDialog({
      get2faStatus: async () => ({ enabled: false, method: 'none' }),
      setup2fa: async () => ({ qr_svg: '<svg/>', secret_base32: 'GEZDGNBV' }),
      sendSms2faCode: async () => ({ message: 'Kod gönderildi.' }),
    });
    await settle();
    openTab('extras');
    ui.click(button('📱 Authenticator QR Kodu')!);
    await settle();
    expect(ui.find('[placeholder="Uygulamadaki 6 haneli kod"]')).not.toBe(null);
    expect(fieldsWithoutName(ui.host)).toEqual([]);
    ui.click(button('💬 SMS Kodu ile Doğrulama')!);
    ui.click(button('SMS Kodu Gönder')!);
    await settle();
    expect(ui.find('[placeholder="Gelen 6 haneli SMS kodu"]')).not.toBe(null);
    expect(fieldsWithoutName(ui.host)).toEqual([]);
  });
});

describe('two-factor steps by keyboard', () => {
  it('move the focus on to the next step as each replaces the pressed button', async () => {
    const { ui, openTab, button } = openDialog({
      get2faStatus: async () => ({ enabled: false, method: 'none' }),
      setup2fa: async () => ({ qr_svg: '<svg/>', secret_base32: 'GEZDGNBV' }),
      enable2fa: async () => undefined,
      disable2fa: async () => undefined,
    });
    await settle();
    openTab('extras');
    const press = async (text: string) => {
      const pressed = button(text)!;
      act(() => pressed.focus());
      ui.click(pressed);
      await settle();
      expect(pressed.isConnected).toBe(false);
    };
    await press('QR Kodu Oluştur');
    expect(document.activeElement).toBe(ui.find('[placeholder="Uygulamadaki 6 haneli kod"]'));
    ui.type('[placeholder="Uygulamadaki 6 haneli kod"]', '123456');
    await press('Doğrula & Aç');
    expect(document.activeElement).toBe(button('2FA Kapat'));
    await press('2FA Kapat');
    expect(document.activeElement).toBe(button('📱 Authenticator QR Kodu'));
  });
});

describe('a value the service refused', () => {
  const refused = () => Promise.reject(new ApiError(400, 'invalid_code', 'Kod geçersiz veya süresi dolmuş.'));
  it.each([
    ['the authenticator code', '📱 Authenticator QR Kodu', 'Uygulamadaki 6 haneli kod', 'Doğrula & Aç'],
    ['the SMS code', '💬 SMS Kodu ile Doğrulama', 'Gelen 6 haneli SMS kodu', 'Doğrula & Aç'],
  ])('%s: marks its field invalid, described by the refusal, until it is changed', async (_name, method, placeholder, confirm) => {
    const { ui, openTab, button, state } = openDialog({
      get2faStatus: async () => ({ enabled: false, method: 'none' }),
      setup2fa: async () => ({ qr_svg: '<svg/>', secret_base32: 'GEZDGNBV' }),
      sendSms2faCode: async () => ({ message: 'Kod gönderildi.' }),
      enable2fa: refused,
      enableSms2fa: refused,
    });
    await settle();
    openTab('extras');
    ui.click(button(method)!);
    await settle();
    if (method.startsWith('💬')) {
      ui.type('[aria-label="Telefon numarası"]', '+905551112233');
      ui.click(button('SMS Kodu Gönder')!);
      await settle();
    }
    const field = () => ui.find<HTMLInputElement>(`[placeholder="${placeholder}"]`)!;
    const described = () => document.getElementById(field().getAttribute('aria-describedby') ?? '')?.textContent ?? null;
    ui.type(`[placeholder="${placeholder}"]`, '000000');
    expect(field().getAttribute('aria-invalid')).toBe('false');
    ui.click(button(confirm)!);
    await settle();
    expect(state().toast).toEqual({ kind: 'error', text: 'Kod geçersiz veya süresi dolmuş.' });
    expect([field().getAttribute('aria-invalid'), described()]).toEqual(['true', 'Kod geçersiz veya süresi dolmuş.']);
    ui.type(`[placeholder="${placeholder}"]`, '00000');
    expect([field().getAttribute('aria-invalid'), field().getAttribute('aria-describedby')]).toEqual(['false', null]);
  });

  it('a phone number the service refused marks its field until it is changed', async () => {
    const { ui, openTab, button } = openDialog({
      get2faStatus: async () => ({ enabled: false, method: 'none' }),
      sendSms2faCode: () => Promise.reject(new ApiError(422, 'invalid_phone', 'Telefon numarası geçersiz.')),
    });
    await settle();
    openTab('extras');
    ui.click(button('💬 SMS Kodu ile Doğrulama')!);
    const field = () => ui.find<HTMLInputElement>('[aria-label="Telefon numarası"]')!;
    ui.type('[aria-label="Telefon numarası"]', '+90555');
    ui.click(button('SMS Kodu Gönder')!);
    await settle();
    expect([field().getAttribute('aria-invalid'), document.getElementById(field().getAttribute('aria-describedby') ?? '')?.textContent]).toEqual([
      'true',
      'Telefon numarası geçersiz.',
    ]);
    ui.type('[aria-label="Telefon numarası"]', '+905551112233');
    expect(field().getAttribute('aria-invalid')).toBe('false');
  });

  it('a code sent while the service was away is not marked: nothing was said of it', async () => {
    const { ui, openTab, button, state } = openDialog({
      get2faStatus: async () => ({ enabled: false, method: 'none' }),
      setup2fa: async () => ({ qr_svg: '<svg/>', secret_base32: 'GEZDGNBV' }),
      enable2fa: () => Promise.reject(new ApiError(503, 'unavailable', '')),
    });
    await settle();
    openTab('extras');
    ui.click(button('QR Kodu Oluştur')!);
    await settle();
    ui.type('[placeholder="Uygulamadaki 6 haneli kod"]', '123456');
    ui.click(button('Doğrula & Aç')!);
    await settle();
    expect(state().toast).toEqual({ kind: 'error', text: 'Kod eşleşmedi.' });
    expect(ui.find('[placeholder="Uygulamadaki 6 haneli kod"]')?.getAttribute('aria-invalid')).toBe('false');
  });
});

describe('buttons repeated on each row', () => {
  it.each([
    ['profile', '[data-part="owned-cosmetics"] li button', ['Çıkar: Siber Neon Çerçeve', 'Kuşan: Altın Taç']],
    ['privacy', '[data-part="sessions"] button', ['Sonlandır: Oyun Bilgisayarı, 2.12.2026 13:00']],
    ['privacy', '[data-part="scheduled"] button', ['İptal Et: 24.12.2026 21:00, Maça hazır mısınız?', 'İptal Et: 25.12.2026 21:00, Maça hazır mısınız?']],
    ['privacy', '[data-part="blocks"] button', ['Engeli Kaldır: Mert (@mert)', 'Engeli Kaldır: Mert (@mert_2)']],
  ])('the %s tab names the row each button acts on after the words it shows (%s)', async (tab, selector, names) => {
    const { ui, openTab } = openDialog({
      getMarketCatalog: async () => ({
        items: [marketItem({ id: 'neon', owned: true, equipped: true }), marketItem({ id: 'tac', title: 'Altın Taç', category: 'badge', owned: true })],
        my_cosmetics: null,
      }),
      // Times without a zone are read as local ones, so the names do not depend on where the tests run.
      listSessions: async () => [
        { id: 's1', device_name: 'Bu Bilgisayar', current: true, created_at: '2026-12-01T10:00:00' },
        { id: 's2', device_name: 'Oyun Bilgisayarı', current: false, created_at: '2026-12-02T13:00:00' },
      ],
      listScheduledMessages: async () => [
        { id: 'm1', content: 'Maça hazır mısınız?', send_at: '2026-12-24T21:00:00' },
        { id: 'm2', content: 'Maça hazır mısınız?', send_at: '2026-12-25T21:00:00' },
      ],
      listBlocks: async () => [
        { user_id: 'b1', username: 'mert', display_name: 'Mert' },
        { user_id: 'b2', username: 'mert_2', display_name: 'Mert' },
      ],
    });
    await settle();
    openTab(tab);
    await settle();
    expect(ui.findAll(selector).map((b) => b.getAttribute('aria-label'))).toEqual(names);
    expect(repeatedButtonNames(ui.host)).toEqual([]);
    expect(namesHidingText(ui.host)).toEqual([]);
  });

  it('the saved accounts name the account each switch and removal acts on', async () => {
    const saved = ['ada', 'bora', 'cem'].map((username, i) => ({ userId: i === 0 ? 'me' : `u${i}`, username, displayName: username, accessToken: 'a', refreshToken: 'r' }));
    const { ui, openTab } = openDialog({}, { tomiza_saved_accounts: JSON.stringify(saved) });
    await settle();
    openTab('extras');
    expect(ui.findAll('[data-part="saved-accounts"] button').map((b) => b.getAttribute('aria-label'))).toEqual([
      '@ada hesabını listeden kaldır',
      'Geç: @bora',
      '@bora hesabını listeden kaldır',
      'Geç: @cem',
      '@cem hesabını listeden kaldır',
    ]);
    expect(repeatedButtonNames(ui.host)).toEqual([]);
    expect(namesHidingText(ui.host)).toEqual([]);
  });
});
