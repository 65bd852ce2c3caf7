// Health, sign-in, registration and two-factor authentication.

import { authTokens } from '../records';
import { healthStatus, messageAnswer, registrationAnswer, totpSetup, twoFactorStatus, usernameCheck } from './answers';
import type { SessionTokens } from '../records';
import { decoded, DEVICE_NAME, DEVICE_PLATFORM, get, NO_REFRESH, send, sendJson, unlessEmpty, withQuery, type EndpointClient } from './request';
import type { TwoFactorStatus } from './answers';
import type { RegistrationForm } from './types';

export function authEndpoints({ apiRequest, refreshSession }: EndpointClient) {
  return {
    healthz: () => apiRequest('/healthz', get(), NO_REFRESH).then(decoded('health', healthStatus)),

    checkUsername: (username: string) =>
      apiRequest(
        withQuery('/api/v1/auth/check-username', { username }),
        get(),
        NO_REFRESH,
      ).then(decoded('username check', usernameCheck)),

    register: (form: RegistrationForm) =>
      apiRequest(
        '/api/v1/auth/register',
        sendJson('POST', {
          full_name: form.full_name,
          username: form.username,
          email: form.email,
          password: form.password,
          phone: unlessEmpty(form.phone),
          kvkk_privacy_notice_accepted: form.kvkk_privacy_notice_accepted,
          terms_accepted: form.terms_accepted,
          kvkk_explicit_consent_accepted: form.kvkk_explicit_consent_accepted,
          display_name: form.full_name,
          device_name: DEVICE_NAME,
          platform: DEVICE_PLATFORM,
        }),
        NO_REFRESH,
      ).then(decoded('registration answer', registrationAnswer)),

    verifyEmail: (email: string, code: string) =>
      apiRequest(
        '/api/v1/auth/verify-email',
        sendJson('POST', { email, code, device_name: DEVICE_NAME, platform: DEVICE_PLATFORM }),
        NO_REFRESH,
      ).then(decoded('sign-in answer', authTokens)),

    resendVerification: (email: string) =>
      apiRequest(
        '/api/v1/auth/resend-verification',
        sendJson('POST', { email }),
        NO_REFRESH,
      ).then(decoded('message answer', messageAnswer)),

    login: (identifier: string, password: string, totpCode?: string) =>
      apiRequest(
        '/api/v1/auth/login',
        sendJson('POST', {
          identifier,
          password,
          totp_code: unlessEmpty(totpCode),
          device_name: DEVICE_NAME,
          platform: DEVICE_PLATFORM,
        }),
        NO_REFRESH,
      ).then(decoded('sign-in answer', authTokens)),

    forgotPassword: (email: string) =>
      apiRequest(
        '/api/v1/auth/forgot-password',
        sendJson('POST', { email }),
        NO_REFRESH,
      ).then(decoded('message answer', messageAnswer)),

    resetPassword: (email: string, code: string, newPassword: string) =>
      apiRequest(
        '/api/v1/auth/reset-password',
        sendJson('POST', { email, code, new_password: newPassword }),
        NO_REFRESH,
      ).then(decoded('message answer', messageAnswer)),

    /** Called by the client itself when a request meets a 401. */
    refreshSession: (refreshToken: string): Promise<SessionTokens> => refreshSession(refreshToken),

    logout: () => apiRequest<void>('/api/v1/auth/logout', send('POST')),

    submitUserBanAppeal: (identifier: string, password: string, appealMessage: string) =>
      apiRequest(
        '/api/v1/auth/ban-appeal',
        sendJson('POST', { identifier, password, appeal_message: appealMessage }),
        NO_REFRESH,
      ).then(decoded('message answer', messageAnswer)),

    get2faStatus: async (): Promise<TwoFactorStatus> => {
      const status = await apiRequest('/api/v1/auth/2fa/status', get()).then(decoded('two-factor status', twoFactorStatus));
      return { ...status, method: status.method || 'none' };
    },

    setup2fa: () => apiRequest('/api/v1/auth/2fa/setup', send('POST')).then(decoded('two-factor setup', totpSetup)),

    enable2fa: (code: string) =>
      apiRequest<void>('/api/v1/auth/2fa/enable', sendJson('POST', { code })),

    sendSms2faCode: (phone: string) =>
      apiRequest('/api/v1/auth/2fa/sms/send', sendJson('POST', { phone })).then(decoded('message answer', messageAnswer)),

    enableSms2fa: (code: string) =>
      apiRequest<void>('/api/v1/auth/2fa/sms/enable', sendJson('POST', { code })),

    disable2fa: () => apiRequest<void>('/api/v1/auth/2fa/disable', send('POST')),
  };
}
