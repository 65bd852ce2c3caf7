// The registration form: who the user is, the KVKK consents and the strength meter. The client
// asks only for the age confirmation; the service judges names, passwords and the other consents.

import CircleCheck from 'lucide-react/icons/circle-check';
import CircleX from 'lucide-react/icons/circle-x';
import ShieldCheck from 'lucide-react/icons/shield-check';
import type { AuthState, KvkkTexts, PatchAuthState, UsernameAvailability } from './authState';
import { AuthForm, EmailInput, ErrorBox, SharedPasswordInput } from './authFields';
import { Button, Field, TextInput } from '../../ui';
import { passwordStrength, strengthLabel } from './passwordStrength';

interface RegisterFormProps {
  state: AuthState;
  patch: PatchAuthState;
  kvkk: KvkkTexts;
  onSubmit: () => void;
}

export function RegisterForm({ state, patch, kvkk, onSubmit }: RegisterFormProps) {
  return (
    <AuthForm onSubmit={onSubmit}>
      <Field label="Ad Soyad *">
        <TextInput type="text" required autoComplete="name" placeholder="Örn: Deniz Yılmaz" value={state.fullName} onValue={(fullName) => patch({ fullName })} />
      </Field>
      <Field label="Kullanıcı Adı *" aside={<AvailabilityLine availability={state.availability} />}>
        <TextInput type="text" required autoComplete="username" placeholder="deniz_tr" value={state.username} onValue={(username) => patch({ username })} />
      </Field>
      <Field label="E-posta Adresi *">
        <EmailInput value={state.email} onValue={(email) => patch({ email })} />
      </Field>
      <Field label="Şifre *">
        <SharedPasswordInput state={state} patch={patch} placeholder="En az 8 karakter, harf ve rakam" />
        {state.password !== '' && <StrengthMeter password={state.password} />}
      </Field>
      <Field label="Telefon Numarası (İsteğe Bağlı)">
        <TextInput type="text" autoComplete="tel" placeholder="+905XXXXXXXXX (zorunlu değil)" value={state.phone} onValue={(phone) => patch({ phone })} />
      </Field>
      <ConsentBox state={state} patch={patch} kvkk={kvkk} />
      <ErrorBox text={state.error} />
      <Button type="submit" variant="primary" size="lg" block disabled={state.busy}>
        {state.busy ? 'Doğrulama kodu gönderiliyor...' : 'Devam Et ve E-postayı Doğrula'}
      </Button>
    </AuthForm>
  );
}

function AvailabilityLine({ availability }: { availability: UsernameAvailability | null }) {
  if (!availability) return null;
  if (availability.available) {
    return (
      <span data-part="availability" class="flex items-center text-live">
        <CircleCheck size={14} /> Uygun
      </span>
    );
  }
  return (
    <span data-part="availability" class="flex items-center gap-1 text-danger">
      <CircleX size={14} />
      {availability.reason || 'Kullanımda'}
    </span>
  );
}

function StrengthMeter({ password }: { password: string }) {
  const score = passwordStrength(password);
  const filled = score >= 3 ? 'bg-emerald-500' : 'bg-amber-500';
  return (
    <span class="flex items-center gap-2" data-part="strength" data-score={score}>
      <span class="flex flex-1 gap-1">
        {[1, 2, 3, 4].map((bar) => (
          <span key={bar} class={`h-1.5 flex-1 rounded-full ${score >= bar ? filled : ''}`} style={score >= bar ? undefined : { background: 'var(--t-border)' }} />
        ))}
      </span>
      <span class="text-xs font-semibold text-ink-muted">
        {strengthLabel(score)}
      </span>
    </span>
  );
}

const CONSENTS: { key: 'privacyAccepted' | 'termsAccepted' | 'syncAccepted' | 'ageAccepted'; text: string }[] = [
  { key: 'privacyAccepted', text: "KVKK Aydınlatma Metni'ni okudum ve onaylıyorum. (Zorunlu)" },
  { key: 'termsAccepted', text: "Tomiza Kullanım Şartları'nı kabul ediyorum. (Zorunlu)" },
  { key: 'syncAccepted', text: 'İsteğe bağlı bildirim ve tercih senkronizasyonuna izin veriyorum.' },
  { key: 'ageAccepted', text: '15 yaşından büyük olduğumu ve çocuk güvenliği / topluluk kurallarını kabul ediyorum. *' },
];

function ConsentBox({ state, patch, kvkk }: { state: AuthState; patch: PatchAuthState; kvkk: KvkkTexts }) {
  return (
    <div class="flex flex-col gap-2.5 rounded-2xl p-3.5 bg-surface-2 border border-line">
      <div class="flex items-center justify-between">
        <span class="flex items-center gap-1.5 text-sm font-semibold">
          <ShieldCheck size={16} className="text-live" />
          KVKK & Kullanım Onayları
        </span>
        <button type="button" class="text-xs font-semibold text-accent-text" onClick={() => patch((s) => ({ noticeOpen: !s.noticeOpen }))}>
          {state.noticeOpen ? 'Gizle' : 'Aydınlatma Metni'}
        </button>
      </div>
      {state.noticeOpen && (
        <div class="rounded-xl p-3 text-xs leading-relaxed bg-surface text-ink-muted">
          <strong class="text-ink">{kvkk.dataController}</strong>
          <p class="mt-1">{kvkk.noticeSummary}</p>
        </div>
      )}
      {CONSENTS.map(({ key, text }) => (
        <label key={key} class="flex items-start gap-2 text-xs leading-snug text-ink-muted">
          <input type="checkbox" class="mt-0.5" checked={state[key]} onChange={(event) => patch({ [key]: event.currentTarget.checked })} />
          <span>{text}</span>
        </label>
      ))}
    </div>
  );
}
