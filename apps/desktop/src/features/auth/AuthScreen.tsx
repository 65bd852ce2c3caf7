// What a signed-out user sees: the brand panel with the carousel on wide windows, and one card
// with sign-in, registration, e-mail verification or password reset. The screen ends by storing
// the session and setting the store's user; the shell then shows the signed-in interface.

import { useEffect, useRef } from 'preact/hooks';
import { BrandMark, recoverFocus, rovingGroupKeys, TabPanel, tabId, tabPanelId } from '../../ui';
import { AuthCarousel } from './AuthCarousel';
import { type AuthMode, type AuthState, type PatchAuthState, useAuthState } from './authState';
import { LoginForm } from './LoginForm';
import { RegisterForm } from './RegisterForm';
import { ResetForm } from './ResetForm';
import { useAuthForms } from './useAuthForms';
import { useCooldownTick, useKvkkTexts, useUsernameCheck } from './useAuthEffects';
import { VerifyForm } from './VerifyForm';

const HEADINGS: Record<AuthMode, [title: string, subtitle: string]> = {
  login: ['Hoş Geldin', 'Tomiza hesabına güvenle giriş yap'],
  register: ['Hesabını Oluştur', 'İsmin, kullanıcı adın ve e-postanla hemen katıl'],
  verify: ['E-postanı Doğrula', '6 haneli doğrulama kodunu girerek hesabını aç'],
  reset: ['E-postanı Doğrula', '6 haneli doğrulama kodunu girerek hesabını aç'],
};

export function AuthScreen() {
  const [state, patch] = useAuthState();
  const actions = useAuthForms(state, patch);
  const kvkk = useKvkkTexts();
  useUsernameCheck(state.mode, state.username, patch);
  useCooldownTick(state.resendCooldown, patch);
  // Shown after signing out (or at start), the screen starts on its first field, the user name. A
  // link that swaps the form ("Şifremi Unuttum", "E-postanı doğrula", "Giriş ekranına dön") or a step
  // that replaces it leaves with the form: the focus goes to the new form's first empty field, not the page.
  const card = useRef<HTMLDivElement>(null);
  // A field the screen already filled in (the address to verify, the account just reset) is not what
  // the user types next: the first empty one is.
  useEffect(
    () =>
      void recoverFocus(
        () => Array.from(card.current?.querySelectorAll<HTMLInputElement>('form input') ?? []).find((input) => input.value === ''),
        () => card.current?.querySelector<HTMLElement>('form input'),
      ),
    [state.mode, state.resetCodeSent],
  );

  return (
    // The columns grow with their content and centre by auto margins, so a card taller than the
    // window scrolls from its top instead of being cut off above it. The backdrop is the shell's.
    <div class="relative flex h-full w-full items-start overflow-y-auto" data-screen="auth">
      <BrandPanel />
      <main class="flex min-h-full w-full shrink-0 flex-col px-5 py-10 lg:w-[490px]">
        <div ref={card} class="t-card t-animate-enter my-auto w-full max-w-[430px] self-center rounded-3xl p-7">
          <CardHeader mode={state.mode} />
          {state.mode !== 'verify' && <Tabs mode={state.mode} patch={patch} />}
          {state.mode === 'login' && (
            <TabPanel idBase={TABS_ID} value="login">
              <LoginForm state={state} patch={patch} onSubmit={actions.signIn} onAppeal={actions.appeal} />
            </TabPanel>
          )}
          {state.mode === 'register' && (
            <TabPanel idBase={TABS_ID} value="register">
              <RegisterForm state={state} patch={patch} kvkk={kvkk} onSubmit={actions.register} />
            </TabPanel>
          )}
          {state.mode === 'verify' && <VerifyForm state={state} patch={patch} onSubmit={actions.verify} onResend={actions.resend} />}
          {state.mode === 'reset' && <ResetForm state={state} patch={patch} onRequestCode={actions.requestReset} onReset={actions.reset} />}
        </div>
      </main>
    </div>
  );
}

function BrandPanel() {
  return (
    <aside class="hidden min-h-full flex-1 flex-col justify-between gap-10 self-stretch px-14 py-12 lg:flex">
      <div class="flex items-center gap-3">
        <BrandMark size={42} />
        <div>
          <div class="flex items-center gap-2">
            <span class="font-display text-2xl font-extrabold">Tomiza</span>
            <span class="t-btn-primary rounded-full px-2 py-0.5 text-[0.625rem] font-bold tracking-wider">BETA</span>
          </div>
          <p class="text-sm text-ink-muted">
            Oyuncuların ve Toplulukların Yeni Nesil İletişim Üssü
          </p>
        </div>
      </div>
      <AuthCarousel />
      <p class="text-xs font-medium text-ink-soft">
        Türkiye Mevzuatına (KVKK) Uyumlu İletişim Platformu
      </p>
    </aside>
  );
}

function CardHeader({ mode }: { mode: AuthMode }) {
  const [title, subtitle] = HEADINGS[mode];
  return (
    <header class="mb-6 flex items-start justify-between gap-3">
      <div class="flex flex-col gap-3">
        <span class="lg:hidden">
          <BrandMark size={36} />
        </span>
        <div>
          <h1 class="font-display text-2xl font-bold">{title}</h1>
          <p class="mt-1 text-sm text-ink-muted">
            {subtitle}
          </p>
        </div>
      </div>
      <span class="flex shrink-0 items-center gap-1.5 rounded-full px-2.5 py-1 text-[0.6875rem] font-semibold bg-live-soft text-live">
        <span class="h-2 w-2 animate-pulse rounded-full bg-emerald-500" />
        Otomatik Ağ
      </span>
    </header>
  );
}

const TAB_KEYS = rovingGroupKeys('tab', { orientation: 'horizontal', wrap: true });
const TABS_ID = 'auth';

function Tabs({ mode, patch }: { mode: AuthState['mode']; patch: PatchAuthState }) {
  // With another form open (a reset, a verification) neither tab is chosen; the first stays the
  // row's stop so the keyboard can still reach it.
  const noneChosen = mode !== 'login' && mode !== 'register';
  const tab = (target: AuthMode, label: string) => {
    const active = mode === target;
    return (
      <button
        type="button"
        role="tab"
        id={tabId(TABS_ID, target)}
        aria-controls={tabPanelId(TABS_ID, target)}
        aria-selected={active}
        tabIndex={active || (noneChosen && target === 'login') ? 0 : -1}
        class={`t-smooth flex-1 rounded-lg border px-[calc(0.75rem-1px)] py-[calc(0.5rem-1px)] text-sm font-semibold ${
          active ? 'border-accent bg-surface text-ink shadow-sm' : 'border-transparent text-ink-soft'
        }`}
        onClick={() => patch({ mode: target, error: null })}
      >
        {label}
      </button>
    );
  };
  return (
    <div role="tablist" aria-label="Hesap" class="mb-5 flex gap-1 rounded-xl p-1 bg-surface-2" onKeyDown={TAB_KEYS}>
      {tab('login', 'Giriş Yap')}
      {tab('register', 'Ücretsiz Kayıt Ol')}
    </div>
  );
}
