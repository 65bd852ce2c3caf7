// What the sign-in screen needs from the service client and the store, gathered in one place so
// the screen reads as the user's road through it.

import { serviceEndpoints, type RegistrationForm } from '../../api/endpoints';
import { saveAccount, storeTokens } from '../../api/client';
import type { AuthTokens } from '../../api/records';
import { clientStore } from '../../store';

export const authServices = {
  checkUsername: (username: string) => serviceEndpoints.checkUsername(username),
  login: (identifier: string, password: string, totpCode?: string) => serviceEndpoints.login(identifier, password, totpCode),
  register: (form: RegistrationForm) => serviceEndpoints.register(form),
  verifyEmail: (email: string, code: string) => serviceEndpoints.verifyEmail(email, code),
  resendVerification: (email: string) => serviceEndpoints.resendVerification(email),
  forgotPassword: (email: string) => serviceEndpoints.forgotPassword(email),
  resetPassword: (email: string, code: string, newPassword: string) => serviceEndpoints.resetPassword(email, code, newPassword),
  submitUserBanAppeal: (identifier: string, password: string, appeal: string) =>
    serviceEndpoints.submitUserBanAppeal(identifier, password, appeal),
  kvkkDocuments: () => serviceEndpoints.kvkkDocuments(),

  /** Stores the session and hands the user to the store; the shell takes over from there. */
  enterSession: (answer: AuthTokens, remember: boolean) => {
    storeTokens(answer.access_token, answer.refresh_token);
    if (remember) {
      saveAccount({
        userId: answer.user.id,
        username: answer.user.username,
        displayName: answer.user.display_name,
        accessToken: answer.access_token,
        refreshToken: answer.refresh_token,
      });
    }
    clientStore.getState().setUser(answer.user);
  },
  showToast: (kind: 'success' | 'error' | 'info', text: string) => clientStore.getState().showToast(kind, text),
};
