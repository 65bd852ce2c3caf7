// E-mail verification with the 6-digit code and the resend cooldown.

import MailCheck from 'lucide-react/icons/mail-check';
import type { AuthState, PatchAuthState } from './authState';
import { AuthForm, BackLink, EmailInput, ErrorBox } from './authFields';
import { Button, Field, TextInput } from '../../ui';
import { filterVerificationCode, isCompleteVerificationCode } from './verificationCode';

const DEFAULT_NOTICE = 'E-posta adresine gönderilen 6 haneli doğrulama kodunu aşağıya gir.';

interface VerifyFormProps {
  state: AuthState;
  patch: PatchAuthState;
  onSubmit: () => void;
  onResend: () => void;
}

export function VerifyForm({ state, patch, onSubmit, onResend }: VerifyFormProps) {
  const cooling = state.resendCooldown > 0;
  return (
    <AuthForm onSubmit={onSubmit}>
      <div class="flex items-start gap-2.5 rounded-xl px-3.5 py-3 text-sm bg-accent-soft text-accent-text">
        <MailCheck size={18} className="mt-0.5 shrink-0" />
        <p data-part="verify-notice">{state.verifyNotice ?? DEFAULT_NOTICE}</p>
      </div>
      <Field label="E-posta Adresi">
        <EmailInput value={state.verifyEmail} onValue={(verifyEmail) => patch({ verifyEmail })} />
      </Field>
      <Field label="6 Haneli Doğrulama Kodu">
        <TextInput
          type="text"
          required
          inputMode="numeric"
          autoComplete="one-time-code"
          placeholder="000000"
          class="font-mono-tech text-center text-2xl tracking-[0.5em]"
          value={state.verifyCode}
          onValue={(typed) => patch({ verifyCode: filterVerificationCode(typed) })}
        />
      </Field>
      <ErrorBox text={state.error} />
      <Button type="submit" variant="primary" size="lg" block disabled={state.busy || !isCompleteVerificationCode(state.verifyCode)}>
        {state.busy ? 'Doğrulanıyor...' : 'Doğrula ve Giriş Yap'}
      </Button>
      <div class="flex items-center justify-between">
        <BackLink label="Girişe Dön" onClick={() => patch({ mode: 'login', error: null })} />
        <button type="button" class="text-sm font-medium disabled:opacity-60 text-accent-text" disabled={cooling} onClick={onResend}>
          {cooling ? `Tekrar gönder (${state.resendCooldown}s)` : 'Kodu Tekrar Gönder'}
        </button>
      </div>
    </AuthForm>
  );
}
