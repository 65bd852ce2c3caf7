// The sign-in form, with the two-factor step and the ban appeal inside its error box.

import { useEffect, useRef } from 'preact/hooks';
import type { AuthState, PatchAuthState } from './authState';
import { AuthForm, ErrorBox, errorLink, SharedPasswordInput, TextLink } from './authFields';
import { Button, Field, TextInput } from '../../ui';

interface LoginFormProps {
  state: AuthState;
  patch: PatchAuthState;
  onSubmit: () => void;
  onAppeal: () => void;
}

export function LoginForm({ state, patch, onSubmit, onAppeal }: LoginFormProps) {
  const linked = errorLink(state, 'credentials');
  const codeField = useRef<HTMLInputElement>(null);
  // The code's field appears after the press of "Giriş Yap": the focus goes to it, not left behind.
  useEffect(() => {
    if (state.twoFactorShown) codeField.current?.focus();
  }, [state.twoFactorShown]);
  return (
    <AuthForm onSubmit={onSubmit}>
      <Field label="Kullanıcı Adı veya E-posta">
        <TextInput
          {...linked}
          type="text"
          required
          autoComplete="username"
          placeholder="kuzey_gg veya kuzey@ornek.com"
          value={state.identifier}
          onValue={(identifier) => patch({ identifier })}
        />
      </Field>
      <Field label="Şifre">
        <SharedPasswordInput state={state} patch={patch} placeholder="Şifreni gir" errorLink={linked} />
      </Field>
      {state.twoFactorShown && (
        <Field label="📱 2FA Authenticator QR veya SMS Doğrulama Kodu (6 Haneli)">
          <TextInput
            ref={codeField}
            {...errorLink(state, 'code')}
            type="text"
            required
            maxLength={6}
            autoComplete="one-time-code"
            placeholder="6 haneli doğrulama kodunu girin"
            class="font-mono-tech tracking-widest"
            value={state.twoFactorCode}
            onValue={(twoFactorCode) => patch({ twoFactorCode })}
          />
        </Field>
      )}
      <ErrorBox text={state.error}>{state.banned && <BanAppeal state={state} patch={patch} onAppeal={onAppeal} />}</ErrorBox>
      <Button type="submit" variant="primary" size="lg" block disabled={state.busy}>
        {state.busy ? 'Giriş yapılıyor...' : 'Giriş Yap'}
      </Button>
      <div class="flex items-center justify-between">
        <TextLink label="Şifremi Unuttum" onClick={() => patch({ mode: 'reset', resetCodeSent: false, error: null })} />
        <TextLink label="E-postanı doğrula" onClick={() => patch({ mode: 'verify', error: null })} />
      </div>
    </AuthForm>
  );
}

function BanAppeal({ state, patch, onAppeal }: { state: AuthState; patch: PatchAuthState; onAppeal: () => void }) {
  if (state.appealSent) {
    return <p class="mt-2 font-semibold text-live">✓ Ban açma talebiniz yönetici paneline iletildi!</p>;
  }
  return (
    <div class="mt-3 flex flex-col gap-2">
      <p class="font-semibold">⚖️ Yöneticiye Ban Açma Talebi (İtiraz) Gönder</p>
      <textarea
        rows={3}
        class="t-input w-full rounded-lg px-3 py-2 text-sm"
        aria-label="Ban açma talebin"
        placeholder="Banlanma nedeninize ilişkin savunmanızı ve talebinizi detaylıca yazın (en az 10 karakter)..."
        value={state.appealText}
        onInput={(event) => patch({ appealText: event.currentTarget.value })}
      />
      <button type="button" class="rounded-lg bg-rose-600 px-3 py-2 text-sm font-semibold text-white" onClick={onAppeal}>
        Ban Açma Talebini İlet
      </button>
    </div>
  );
}
