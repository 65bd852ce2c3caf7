// Everything the sign-in screen remembers while it is shown. It lives in the screen, not in the
// forms, so switching tabs keeps what was typed (the password and its eye toggle are shared by
// the sign-in and registration forms).

import { useCallback, useState } from 'preact/hooks';
import { takeSignInHint } from './signInHint';

export type AuthMode = 'login' | 'register' | 'verify' | 'reset';

export type ErrorAt = 'credentials' | 'code' | null;

export interface UsernameAvailability {
  available: boolean;
  reason: string;
}

export interface KvkkTexts {
  dataController: string;
  noticeSummary: string;
}

export interface AuthState {
  mode: AuthMode;
  identifier: string;
  password: string;
  passwordShown: boolean;
  twoFactorShown: boolean;
  twoFactorCode: string;
  fullName: string;
  username: string;
  email: string;
  phone: string;
  availability: UsernameAvailability | null;
  privacyAccepted: boolean;
  termsAccepted: boolean;
  syncAccepted: boolean;
  ageAccepted: boolean;
  noticeOpen: boolean;
  verifyEmail: string;
  verifyCode: string;
  verifyNotice: string | null;
  resendCooldown: number;
  resetEmail: string;
  resetCode: string;
  newPassword: string;
  resetCodeSent: boolean;
  busy: boolean;
  error: string | null;
  /**
   * Which fields the error faults: what was typed to sign in, which the service refused; the second
   * factor's code alone, the name and password being accepted; none, when nothing typed was judged
   * (the network or the service failed, a ban, the reason the screen shows).
   */
  errorAt: ErrorAt;
  banned: boolean;
  appealText: string;
  appealSent: boolean;
}

export const INITIAL_AUTH_STATE: AuthState = {
  mode: 'login',
  identifier: '',
  password: '',
  passwordShown: false,
  twoFactorShown: false,
  twoFactorCode: '',
  fullName: '',
  username: '',
  email: '',
  phone: '',
  availability: null,
  privacyAccepted: false,
  termsAccepted: false,
  syncAccepted: false,
  ageAccepted: false,
  noticeOpen: false,
  verifyEmail: '',
  verifyCode: '',
  verifyNotice: null,
  resendCooldown: 0,
  resetEmail: '',
  resetCode: '',
  newPassword: '',
  resetCodeSent: false,
  busy: false,
  error: null,
  errorAt: null,
  banned: false,
  appealText: '',
  appealSent: false,
};

export type PatchAuthState = (patch: Partial<AuthState> | ((state: AuthState) => Partial<AuthState>)) => void;

export function useAuthState(): [AuthState, PatchAuthState] {
  const [state, setState] = useState<AuthState>(() => {
    const hint = takeSignInHint();
    return { ...INITIAL_AUTH_STATE, identifier: hint.name, error: hint.reason };
  });
  const patch = useCallback<PatchAuthState>(
    (change) =>
      setState((current) => {
        const next = typeof change === 'function' ? change(current) : change;
        // An error set without naming the fields it faults faults none: a later form's error never
        // marks the fields an earlier refusal marked.
        return { ...current, ...('error' in next && !('errorAt' in next) ? { errorAt: null } : {}), ...next };
      }),
    [],
  );
  return [state, patch];
}

export const RESEND_COOLDOWN_SECONDS = 60;

export const DEFAULT_KVKK_TEXTS: KvkkTexts = {
  dataController: 'Tomiza İletişim Platformu',
  noticeSummary:
    '6698 sayılı KVKK uyarınca kişisel verileriniz güvenle işlenir; dilediğiniz zaman verilerinizi indirebilir veya hesabınızı kalıcı olarak silebilirsiniz.',
};

/** The KVKK texts of the service's answer, each falling back to the built-in one when missing. */
export function readKvkkTexts(answer: unknown): KvkkTexts {
  const fields = typeof answer === 'object' && answer !== null ? (answer as Record<string, unknown>) : {};
  const text = (value: unknown, fallback: string) => (typeof value === 'string' && value !== '' ? value : fallback);
  return {
    dataController: text(fields.data_controller, DEFAULT_KVKK_TEXTS.dataController),
    noticeSummary: text(fields.privacy_notice_summary_tr, DEFAULT_KVKK_TEXTS.noticeSummary),
  };
}
