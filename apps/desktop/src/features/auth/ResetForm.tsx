// Password reset in two steps: ask for a code, then send the code with the new password.

import type { AuthState, PatchAuthState } from './authState';
import { AuthForm, BackLink, EmailInput, ErrorBox, Field, PRIMARY_BUTTON_CLASS, TextInput } from './authFields';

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
        <AuthForm onSubmit={onReset}>
          <TextInput type="text" required maxLength={6} placeholder="E-postaya gelen 6 haneli kod" value={state.resetCode} onValue={(resetCode) => patch({ resetCode })} />
          <TextInput type="password" required autoComplete="new-password" placeholder="Yeni güçlü şifren (en az 8 karakter)" value={state.newPassword} onValue={(newPassword) => patch({ newPassword })} />
          <ErrorBox text={state.error} />
          <button type="submit" class={PRIMARY_BUTTON_CLASS}>
            Şifreyi Sıfırla ve Girişe Dön
          </button>
        </AuthForm>
      ) : (
        <AuthForm onSubmit={onRequestCode}>
          <p class="text-sm" style={{ color: 'var(--t-text-muted)' }}>
            Kayıtlı e-posta adresine 6 haneli güvenli şifre sıfırlama kodu gönderilecek.
          </p>
          <Field label="E-posta Adresi">
            <EmailInput value={state.resetEmail} onValue={(resetEmail) => patch({ resetEmail })} />
          </Field>
          <ErrorBox text={state.error} />
          <button type="submit" class={PRIMARY_BUTTON_CLASS}>
            Sıfırlama Kodu Gönder
          </button>
        </AuthForm>
      )}
      <BackLink label="Giriş ekranına dön" onClick={() => patch({ mode: 'login', resetCodeSent: false })} />
    </div>
  );
}
