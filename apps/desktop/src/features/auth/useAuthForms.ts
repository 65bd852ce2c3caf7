// The sign-in screen's actions: each sends one request and turns its answer into screen state,
// a session or a toast.

import { useEffect, useRef } from 'preact/hooks';
import { useAuthActions } from './authContext';
import { RESEND_COOLDOWN_SECONDS, type AuthState, type PatchAuthState } from './authState';
import { failureText } from '../../api/apiError';
import { classifySignInFailure, verificationEmailFromIdentifier } from './signInFailure';

const UNVERIFIED_NOTICE = 'Hesabın henüz doğrulanmamış. E-postana gelen 6 haneli doğrulama kodunu aşağıya gir.';
const AGE_REQUIRED = 'Kayıt için yaş sınırı ve çocuk güvenliği kurallarını onaylamalısınız.';

export function useAuthForms(state: AuthState, patch: PatchAuthState) {
  const services = useAuthActions();
  // A successful sign-in unmounts the screen before the request's last step runs.
  const mounted = useRef(true);
  useEffect(
    () => () => {
      mounted.current = false;
    },
    [],
  );
  const patchIfShown: PatchAuthState = (change) => {
    if (mounted.current) patch(change);
  };

  const signIn = async () => {
    patch({ error: null, errorAt: null, busy: true });
    const code = state.twoFactorCode.trim();
    try {
      const answer = await services.login(state.identifier, state.password, code === '' ? undefined : code);
      services.enterSession(answer, true);
      services.showToast('success', `Hoş geldin, ${answer.user.display_name}!`);
    } catch (error) {
      const failure = classifySignInFailure(error);
      if (failure.kind === 'two-factor') patchIfShown({ twoFactorShown: true, error: failure.prompt, errorAt: 'code' });
      else if (failure.kind === 'banned') patchIfShown({ banned: true, appealSent: false, error: failure.reason });
      else if (failure.kind === 'unverified') {
        patchIfShown({ verifyEmail: verificationEmailFromIdentifier(state.identifier), verifyNotice: UNVERIFIED_NOTICE, mode: 'verify' });
      } else if (failure.kind === 'refused') patchIfShown({ error: failure.text, errorAt: 'credentials' });
      else patchIfShown({ error: failure.text });
    } finally {
      patchIfShown({ busy: false });
    }
  };

  const appeal = async () => {
    try {
      const answer = await services.submitUserBanAppeal(state.identifier.trim(), state.password, state.appealText.trim());
      patchIfShown({ appealSent: true, appealText: '' });
      services.showToast('success', answer.message);
    } catch (error) {
      services.showFailure(error, 'Ban açma talebi gönderilemedi.');
    }
  };

  const register = async () => {
    if (!state.ageAccepted) {
      patch({ error: AGE_REQUIRED });
      return;
    }
    patch({ error: null, busy: true });
    try {
      const phone = state.phone.trim();
      const answer = await services.register({
        full_name: state.fullName.trim(),
        username: state.username.trim(),
        email: state.email.trim(),
        password: state.password,
        phone: phone === '' ? undefined : phone,
        kvkk_privacy_notice_accepted: state.privacyAccepted,
        terms_accepted: state.termsAccepted,
        kvkk_explicit_consent_accepted: state.syncAccepted,
      });
      patchIfShown({
        verifyEmail: answer.email,
        verifyNotice: answer.message,
        resendCooldown: RESEND_COOLDOWN_SECONDS,
        verifyCode: '',
        mode: 'verify',
      });
      services.showToast('success', 'Doğrulama kodu oluşturuldu!');
    } catch (error) {
      patchIfShown({ error: failureText(error, 'Sunucuya ulaşılamadı. Yerel Tomiza sunucusunu başlattığınızdan emin olun.') });
    } finally {
      patchIfShown({ busy: false });
    }
  };

  const verify = async () => {
    patch({ error: null, busy: true });
    try {
      const answer = await services.verifyEmail(state.verifyEmail.trim(), state.verifyCode.trim());
      services.enterSession(answer, false);
      services.showToast('success', `E-postan doğrulandı! Hoş geldin ${answer.user.display_name}.`);
    } catch (error) {
      patchIfShown({ error: failureText(error, 'Doğrulama sırasında sunucuya ulaşılamadı.') });
    } finally {
      patchIfShown({ busy: false });
    }
  };

  const resend = async () => {
    const email = state.verifyEmail.trim();
    if (email === '' || state.resendCooldown > 0) return;
    patch({ error: null });
    try {
      const answer = await services.resendVerification(email);
      patchIfShown({ verifyNotice: answer.message, resendCooldown: RESEND_COOLDOWN_SECONDS });
      services.showToast('info', 'Yeni doğrulama kodu gönderildi.');
    } catch (error) {
      patchIfShown({ error: failureText(error, 'Kod yeniden gönderilemedi.') });
    }
  };

  const requestReset = async () => {
    patch({ error: null });
    try {
      const answer = await services.forgotPassword(state.resetEmail.trim());
      patchIfShown({ resetCodeSent: true });
      services.showToast('info', answer.message);
    } catch (error) {
      patchIfShown({ error: failureText(error, 'İşlem başarısız.') });
    }
  };

  const reset = async () => {
    patch({ error: null });
    try {
      const answer = await services.resetPassword(state.resetEmail.trim(), state.resetCode.trim(), state.newPassword);
      services.showToast('success', answer.message);
      // Back at sign-in, the address the password was just reset for is the account to sign in to.
      patchIfShown({ resetCodeSent: false, mode: 'login', identifier: state.resetEmail.trim(), password: '' });
    } catch (error) {
      patchIfShown({ error: failureText(error, 'Kod geçersiz.') });
    }
  };

  return { signIn, appeal, register, verify, resend, requestReset, reset };
}
