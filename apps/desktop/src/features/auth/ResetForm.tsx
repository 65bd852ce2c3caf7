// Password reset in two steps: ask for a code, then send the code with the new password.

import type { AuthState, PatchAuthState } from './authState';
import { BackLink, ErrorBox, Field, PRIMARY_BUTTON_CLASS, TextInput } from './authFields';

interface ResetFormProps {
  state: AuthState;
  patch: PatchAuthState;
  onRequestCode: () => void;
  onReset: () => void;
}

export function ResetForm({ state, patch, onRequestCode, onReset }: ResetFormProps) {
  return (
    <div class="flex flex-col gap-4">
      {state.resetCodeSent ? (
        <form
          class="flex flex-col gap-4"
          onSubmit={(event) => {
            event.preventDefault();
            onReset();
          }}
        >
          <TextInput type="text" required maxLength={6} placeholder="E-postaya gelen 6 haneli kod" value={state.resetCode} onValue={(resetCode) => patch({ resetCode })} />
          <TextInput type="password" required autoComplete="new-password" placeholder="Yeni güçlü şifren (en az 8 karakter)" value={state.newPassword} onValue={(newPassword) => patch({ newPassword })} />
          <ErrorBox text={state.error} />
          <button type="submit" class={PRIMARY_BUTTON_CLASS}>
            Şifreyi Sıfırla ve Girişe Dön
          </button>
        </form>
      ) : (
        <form
          class="flex flex-col gap-4"
          onSubmit={(event) => {
            event.preventDefault();
            onRequestCode();
          }}
        >
          <p class="text-sm" style={{ color: 'var(--t-text-muted)' }}>
            Kayıtlı e-posta adresine 6 haneli güvenli şifre sıfırlama kodu gönderilecek.
          </p>
          <Field label="E-posta Adresi">
            <TextInput type="email" required autoComplete="email" placeholder="deniz@ornek.com" value={state.resetEmail} onValue={(resetEmail) => patch({ resetEmail })} />
          </Field>
          <ErrorBox text={state.error} />
          <button type="submit" class={PRIMARY_BUTTON_CLASS}>
            Sıfırlama Kodu Gönder
          </button>
        </form>
      )}
      <BackLink label="Giriş ekranına dön" onClick={() => patch({ mode: 'login', resetCodeSent: false })} />
    </div>
  );
}
