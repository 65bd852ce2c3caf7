// Password reset in two steps: ask for a code, then send the code with the new password.

import type { AuthState, PatchAuthState } from './authState';
import { AuthForm, BackLink, EmailInput, ErrorBox } from './authFields';
import { Button, Field, TextInput } from '../../ui';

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
          <TextInput type="text" required maxLength={6} aria-label="6 haneli kod" placeholder="E-postaya gelen 6 haneli kod" value={state.resetCode} onValue={(resetCode) => patch({ resetCode })} />
          <TextInput type="password" required autoComplete="new-password" aria-label="Yeni şifre" placeholder="Yeni güçlü şifren (en az 8 karakter)" value={state.newPassword} onValue={(newPassword) => patch({ newPassword })} />
          <ErrorBox text={state.error} />
          <Button type="submit" variant="primary" size="lg" block>
            Şifreyi Sıfırla ve Girişe Dön
          </Button>
        </AuthForm>
      ) : (
        <AuthForm onSubmit={onRequestCode}>
          <p class="text-sm text-ink-muted">
            Kayıtlı e-posta adresine 6 haneli güvenli şifre sıfırlama kodu gönderilecek.
          </p>
          <Field label="E-posta Adresi">
            <EmailInput value={state.resetEmail} onValue={(resetEmail) => patch({ resetEmail })} />
          </Field>
          <ErrorBox text={state.error} />
          <Button type="submit" variant="primary" size="lg" block>
            Sıfırlama Kodu Gönder
          </Button>
        </AuthForm>
      )}
      <BackLink label="Giriş ekranına dön" onClick={() => patch({ mode: 'login', resetCodeSent: false })} />
    </div>
  );
}
