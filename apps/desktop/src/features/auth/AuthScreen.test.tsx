import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { ApiError } from '../../api/apiError';
import { fakeEndpoints, fieldsWithoutName, makeStore, recordToasts, untiedTabs, type FakeEndpoints } from '../../testing';
import { createAuthActions, type AuthActions } from './authActions';
import { AuthActionsContext } from './authContext';
import { AuthScreen } from './AuthScreen';
import { setSignInHint } from './signInHint';
import { USERNAME_CHECK_DELAY_MS } from './useAuthEffects';

let api: FakeEndpoints;
let services: AuthActions;
let store: ReturnType<typeof makeStore>;
let toasts: ReturnType<typeof recordToasts>;
const storeTokens = vi.fn();
const saveAccount = vi.fn();
/** The mock behind one request of the fake service. */
const request = <K extends keyof FakeEndpoints>(name: K) => vi.mocked(api[name] as (...args: unknown[]) => Promise<unknown>);
const screen = () => (
  <AuthActionsContext.Provider value={services}>
    <AuthScreen />
  </AuthActionsContext.Provider>
);

let host: HTMLElement;

const flush = () => act(async () => void (await vi.advanceTimersByTimeAsync(0)));
const advance = (ms: number) => act(async () => void (await vi.advanceTimersByTimeAsync(ms)));
const byPlaceholder = (text: string) => host.querySelector(`[placeholder="${text}"]`) as HTMLInputElement;
const button = (text: string) =>
  [...host.querySelectorAll('button')].find((b) => b.textContent?.trim() === text) as HTMLButtonElement;

async function type(field: HTMLInputElement | HTMLTextAreaElement, value: string) {
  await act(() => {
    field.value = value;
    field.dispatchEvent(new Event('input', { bubbles: true }));
  });
}
async function click(element: HTMLElement) {
  await act(() => element.click());
  await flush();
}
async function submit(form: HTMLFormElement) {
  await act(() => void form.dispatchEvent(new Event('submit', { cancelable: true, bubbles: true })));
  await flush();
}
const form = () => host.querySelector('form') as HTMLFormElement;
const alertText = () => host.querySelector('[role="alert"] p')?.textContent ?? null;

beforeEach(async () => {
  vi.useFakeTimers();
  api = fakeEndpoints({ kvkkDocuments: async () => ({}) });
  store = makeStore();
  toasts = recordToasts(store.store);
  storeTokens.mockReset();
  saveAccount.mockReset();
  services = createAuthActions({ api, store: store.store, storeTokens, saveAccount });
  host = document.createElement('div');
  document.body.append(host);
  await act(() => render(screen(), host));
  await flush();
});
afterEach(() => {
  act(() => render(null, host));
  host.remove();
  vi.useRealTimers();
});

async function toRegister() {
  await click(button('Ücretsiz Kayıt Ol'));
}

describe('sign-in', () => {
  it('ties the sign-in and registration tabs to the form each shows', () => {
    expect(untiedTabs(host)).toEqual([]);
  });

  it('sends the name as typed and the code trimmed, and shows the second-factor field after the prompt', async () => {
    request('login').mockRejectedValueOnce(new ApiError(401, '2fa_required', '2FA_REQUIRED: Kodu gir'));
    await type(byPlaceholder('kuzey_gg veya kuzey@ornek.com'), ' ada ');
    await type(byPlaceholder('Şifreni gir'), 'pw');
    await submit(form());
    expect(request('login')).toHaveBeenLastCalledWith(' ada ', 'pw', undefined);
    expect(alertText()).toBe('Kodu gir');
    request('login').mockResolvedValueOnce({ access_token: 'a', refresh_token: 'r', user: { id: 'u', username: 'ada', display_name: 'Ada' } });
    await type(byPlaceholder('6 haneli doğrulama kodunu girin'), ' 12345 ');
    await submit(form());
    expect(request('login')).toHaveBeenLastCalledWith(' ada ', 'pw', '12345');
    expect(storeTokens).toHaveBeenCalledWith('a', 'r');
    expect(saveAccount).toHaveBeenCalledWith({ userId: 'u', username: 'ada', displayName: 'Ada', accessToken: 'a', refreshToken: 'r' });
    expect(store.state().user?.id).toBe('u');
    expect(toasts).toContainEqual(['success', 'Hoş geldin, Ada!']);
  });

  it.each([
    ['another service error', new ApiError(401, 'invalid_credentials', 'Şifre hatalı.'), 'Şifre hatalı.'],
    ['no answer', new TypeError('Failed to fetch'), 'Tomiza ağına şu an ulaşılamıyor. Lütfen birkaç saniye bekleyip tekrar deneyin.'],
  ])('%s shows its text and re-enables the button', async (_name, failure, text) => {
    request('login').mockRejectedValueOnce(failure);
    await submit(form());
    expect(alertText()).toBe(text);
    expect(button('Giriş Yap').disabled).toBe(false);
  });

  it.each([
    ['wrong credentials', new ApiError(401, 'invalid_credentials', 'Şifre hatalı.'), 'true'],
    ['a request the service could not take', new ApiError(400, 'bad_request', 'Kullanıcı adı gerekli.'), 'true'],
    // A ban is no fault of what was typed: the fields point at the reason but stay valid.
    ['a ban', new ApiError(403, 'account_banned', 'ACCOUNT_BANNED: Kural ihlali'), 'false'],
    // Nor is a network or a service that failed: what was typed was never judged.
    ['no answer', new TypeError('Failed to fetch'), 'false'],
    ['a failing service', new ApiError(503, 'http_error', 'Sunucu hatası (503)'), 'false'],
    ['too many tries', new ApiError(429, 'rate_limited', 'Çok fazla deneme.'), 'false'],
  ])('after %s each field leads a screen reader to the error', async (_name, failure, invalid) => {
    const fields = () => [byPlaceholder('kuzey_gg veya kuzey@ornek.com'), byPlaceholder('Şifreni gir')];
    expect(fields().map((f) => f.getAttribute('aria-describedby'))).toEqual([null, null]);
    request('login').mockRejectedValueOnce(failure);
    await submit(form());
    for (const field of fields()) {
      expect(field.getAttribute('aria-invalid')).toBe(invalid);
      const described = host.querySelector(`#${field.getAttribute('aria-describedby')}`);
      expect(described?.getAttribute('role')).toBe('alert');
      expect(described?.querySelector('p')?.textContent).toBe(alertText());
    }
  });

  it('the appeal field is named, and a failed appeal raises the fixed toast and keeps the section', async () => {
    request('login').mockRejectedValue(new ApiError(403, 'account_banned', 'ACCOUNT_BANNED: Kural ihlali'));
    await submit(form());
    request('submitUserBanAppeal').mockRejectedValueOnce(new TypeError('offline'));
    expect(fieldsWithoutName(host)).toEqual([]);
    await click(button('Ban Açma Talebini İlet'));
    expect(toasts).toContainEqual(['error', 'Ban açma talebi gönderilemedi.']);
    expect(button('Ban Açma Talebini İlet')).toBeDefined();
  });

  it('starts with the hinted user name and the reason it shows, once, for the account whose session is over', async () => {
    expect(byPlaceholder('kuzey_gg veya kuzey@ornek.com').value).toBe('');
    const reason = 'Oturumunun süresi doldu. Devam etmek için yeniden giriş yap.';
    setSignInHint('demo', reason);
    await act(() => render(null, host));
    await act(() => render(screen(), host));
    expect(byPlaceholder('kuzey_gg veya kuzey@ornek.com').value).toBe('demo');
    expect(byPlaceholder('Şifreni gir').value).toBe('');
    expect(host.textContent).toContain(reason);
    // The reason is about the session, not about anything typed.
    expect([byPlaceholder('kuzey_gg veya kuzey@ornek.com'), byPlaceholder('Şifreni gir')].map((f) => f.getAttribute('aria-invalid'))).toEqual(['false', 'false']);
    await act(() => render(null, host));
    await act(() => render(screen(), host));
    expect(byPlaceholder('kuzey_gg veya kuzey@ornek.com').value).toBe('');
    expect(host.textContent).not.toContain(reason);
  });

  it('keeps the password and its eye across the tabs', async () => {
    await type(byPlaceholder('Şifreni gir'), 'Paylaşılan1');
    await click(host.querySelector('[aria-label="Şifreyi göster"]') as HTMLElement);
    await toRegister();
    const field = byPlaceholder('En az 8 karakter, harf ve rakam');
    expect(field.value).toBe('Paylaşılan1');
    expect(field.type).toBe('text');
  });
});

describe('fields marked invalid only when they failed', () => {
  const invalidity = () => [...host.querySelectorAll('input:not([type="checkbox"])')].map((f) => f.getAttribute('aria-invalid'));

  it('says every field of sign-in and registration is valid before anything was typed', async () => {
    expect(invalidity()).toEqual(['false', 'false']);
    await toRegister();
    expect(invalidity().every((v) => v === 'false')).toBe(true);
  });

  it('keeps a later form\'s error off the fields an earlier refusal marked', async () => {
    request('login').mockRejectedValueOnce(new ApiError(401, 'invalid_credentials', 'Şifre hatalı.'));
    request('forgotPassword').mockRejectedValueOnce(new TypeError('offline'));
    await type(byPlaceholder('kuzey_gg veya kuzey@ornek.com'), 'ada');
    await type(byPlaceholder('Şifreni gir'), 'pw');
    await submit(form());
    expect(invalidity()).toEqual(['true', 'true']);
    await click(button('Şifremi Unuttum'));
    await type(byPlaceholder('deniz@ornek.com'), 'a@b.tr');
    await submit(form());
    // Back at sign-in the reset's failure is still shown; it says nothing about the name or password.
    await click(button('Giriş ekranına dön'));
    expect(alertText()).toBe('İşlem başarısız.');
    expect(invalidity()).toEqual(['false', 'false']);
  });

  it('at the second factor, marks only the new code field, ties it to the prompt and moves the focus to it', async () => {
    request('login').mockRejectedValueOnce(new ApiError(401, '2fa_required', '2FA_REQUIRED: Kodu gir'));
    await type(byPlaceholder('kuzey_gg veya kuzey@ornek.com'), 'ada');
    const password = byPlaceholder('Şifreni gir');
    await type(password, 'pw');
    password.focus();
    await submit(form());
    const code = byPlaceholder('6 haneli doğrulama kodunu girin');
    for (const accepted of [byPlaceholder('kuzey_gg veya kuzey@ornek.com'), password]) {
      expect([accepted.getAttribute('aria-invalid'), accepted.getAttribute('aria-describedby')]).toEqual(['false', null]);
    }
    expect(code.getAttribute('aria-invalid')).toBe('true');
    expect(host.querySelector(`#${code.getAttribute('aria-describedby')}`)?.textContent).toBe('Kodu gir');
    expect(document.activeElement).toBe(code);
  });
});

describe('registration', () => {
  it('checks the user name 400 ms after the last change, never for short or blank names', async () => {
    request('checkUsername').mockResolvedValue({ available: false, reason: '' });
    await toRegister();
    const field = byPlaceholder('deniz_tr');
    await type(field, 'ab');
    await type(field, '     ');
    await advance(2 * USERNAME_CHECK_DELAY_MS);
    expect(request('checkUsername')).not.toHaveBeenCalled();
    await type(field, ' abc');
    await advance(USERNAME_CHECK_DELAY_MS - 100);
    await type(field, ' abcd ');
    await advance(USERNAME_CHECK_DELAY_MS - 1);
    expect(request('checkUsername')).not.toHaveBeenCalled();
    await advance(1);
    expect(request('checkUsername').mock.calls).toEqual([['abcd']]);
    expect(host.querySelector('[data-part="availability"]')?.textContent).toBe('Kullanımda');
    await type(field, 'ab');
    expect(host.querySelector('[data-part="availability"]')).toBeNull();
  });

  it('sends no phone for blanks, the flags as they stand, and starts the resend countdown', async () => {
    request('register').mockResolvedValue({ email: 'e@x.tr', message: 'Kod gönderildi.' });
    request('resendVerification').mockResolvedValue({ message: 'Yeni kod.' });
    await toRegister();
    await type(byPlaceholder('Örn: Deniz Yılmaz'), ' Ece ');
    await type(byPlaceholder('+905XXXXXXXXX (zorunlu değil)'), '   ');
    const age = [...host.querySelectorAll('label')].find((l) => l.textContent?.startsWith('15 yaşından'))!.querySelector('input')!;
    await click(age);
    await submit(form());
    expect(request('register')).toHaveBeenCalledWith(
      expect.objectContaining({ full_name: 'Ece', phone: undefined, kvkk_privacy_notice_accepted: false, terms_accepted: false }),
    );
    expect(host.querySelector('[data-part="verify-notice"]')?.textContent).toBe('Kod gönderildi.');
    // The address is filled in already: the code is what comes next.
    expect(document.activeElement).toBe(byPlaceholder('000000'));
    expect(button('Tekrar gönder (60s)').disabled).toBe(true);
    // One second at a time, as the screen counts.
    for (let second = 1; second < 60; second += 1) await advance(1_000);
    expect(button('Tekrar gönder (1s)')).toBeDefined();
    await advance(1_000);
    await click(button('Kodu Tekrar Gönder'));
    expect(request('resendVerification')).toHaveBeenCalledWith('e@x.tr');
    expect(button('Tekrar gönder (60s)')).toBeDefined();
  });
});

describe('password reset', () => {
  it('moves to step two, whose fields are named, on a sent code and back to sign-in on success', async () => {
    request('forgotPassword').mockResolvedValue({ message: 'Kod yollandı.' });
    request('resetPassword').mockResolvedValue({ message: 'Şifren güncellendi.' });
    await click(button('Şifremi Unuttum'));
    await type(byPlaceholder('deniz@ornek.com'), ' a@b.tr ');
    await submit(form());
    expect(toasts).toContainEqual(['info', 'Kod yollandı.']);
    expect(fieldsWithoutName(host)).toEqual([]);
    await type(byPlaceholder('E-postaya gelen 6 haneli kod'), ' 12ab ');
    await type(byPlaceholder('Yeni güçlü şifren (en az 8 karakter)'), ' yeni ');
    await submit(form());
    expect(request('resetPassword')).toHaveBeenCalledWith('a@b.tr', '12ab', ' yeni ');
    expect(host.querySelector('h1')?.textContent).toBe('Hoş Geldin');
    // Signing in to the account just reset takes only its new password.
    expect((byPlaceholder('kuzey_gg veya kuzey@ornek.com') as HTMLInputElement).value).toBe('a@b.tr');
    expect(document.activeElement).toBe(byPlaceholder('Şifreni gir'));
  });

  it('always starts at step one when opened again, also after leaving step two by a tab', async () => {
    request('forgotPassword').mockResolvedValue({ message: 'Kod yollandı.' });
    await click(button('Şifremi Unuttum'));
    await submit(form());
    expect(byPlaceholder('E-postaya gelen 6 haneli kod')).not.toBeNull();
    await click(button('Giriş Yap'));
    await click(button('Şifremi Unuttum'));
    expect(byPlaceholder('E-postaya gelen 6 haneli kod')).toBeNull();
    expect(button('Sıfırlama Kodu Gönder')).toBeDefined();
  });

  it('keeps the error when going back to sign-in from the reset form', async () => {
    request('forgotPassword').mockRejectedValue(new TypeError('offline'));
    await click(button('Şifremi Unuttum'));
    await submit(form());
    expect(alertText()).toBe('İşlem başarısız.');
    await click(button('Giriş ekranına dön'));
    expect(alertText()).toBe('İşlem başarısız.');
  });
});

describe('KVKK texts', () => {
  it('fall back field by field to the built-in texts', async () => {
    act(() => render(null, host));
    request('kvkkDocuments').mockResolvedValue({ data_controller: 'Örnek A.Ş.' });
    await act(() => render(screen(), host));
    await flush();
    await toRegister();
    await click(button('Aydınlatma Metni'));
    expect(host.querySelector('strong')?.textContent).toBe('Örnek A.Ş.');
    expect(host.textContent).toContain('6698 sayılı KVKK uyarınca');
    expect(button('Gizle')).toBeDefined();
  });
});

describe('the screen by keyboard', () => {
  it('starts on the user-name field when nothing else holds the focus', () => {
    expect(document.activeElement).toBe(byPlaceholder('kuzey_gg veya kuzey@ornek.com'));
  });

  it.each([
    ['ArrowRight', 'Ücretsiz Kayıt Ol'],
    ['End', 'Ücretsiz Kayıt Ol'],
    ['ArrowLeft', 'Ücretsiz Kayıt Ol'],
  ])('moves between the sign-in tabs with %s, the focus and the choice together', async (key, expected) => {
    const tab = button('Giriş Yap');
    await act(() => tab.focus());
    await act(() => void tab.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true })));
    await flush();
    const selected = host.querySelector('[role="tab"][aria-selected="true"]');
    expect(selected?.textContent).toBe(expected);
    expect(document.activeElement).toBe(selected);
    expect(byPlaceholder('kuzey_gg veya kuzey@ornek.com')).toBeNull();
  });
});

describe('switching forms by keyboard', () => {
  it('with the password reset open, the tab row keeps one stop for the keyboard', async () => {
    await click(button('Şifremi Unuttum'));
    const stops = [...host.querySelectorAll<HTMLElement>('[role="tab"]')].filter((tab) => tab.tabIndex === 0).map((tab) => tab.textContent);
    expect(stops).toEqual(['Giriş Yap']);
  });

  it.each([
    ['Şifremi Unuttum', 'deniz@ornek.com'],
    ['E-postanı doğrula', 'deniz@ornek.com'],
  ])('"%s" moves the focus to the first field of the form it opens, and going back to the sign-in name', async (link, field) => {
    const pressed = button(link);
    await act(() => pressed.focus());
    await click(pressed);
    expect(pressed.isConnected).toBe(false);
    expect(document.activeElement).toBe(byPlaceholder(field));
    const back = [...host.querySelectorAll('button')].find((b) => /(dön|Dön)$/.test(b.textContent?.trim() ?? '')) as HTMLButtonElement;
    await act(() => back.focus());
    await click(back);
    expect(document.activeElement).toBe(byPlaceholder('kuzey_gg veya kuzey@ornek.com'));
  });
});
