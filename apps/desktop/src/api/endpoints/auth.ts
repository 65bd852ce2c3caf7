// Health, sign-in, registration and two-factor authentication.

import type { AuthTokens, SessionTokens } from '../records';
import {
  DEVICE_NAME,
  DEVICE_PLATFORM,
  NO_REFRESH,
  get,
  send,
  sendJson,
  unlessEmpty,
  withQuery,
  type EndpointClient,
} from './request';
import type {
  HealthStatus,
  MessageAnswer,
  RegistrationAnswer,
  RegistrationForm,
  TotpSetup,
  TwoFactorStatus,
  UsernameCheck,
} from './types';

export function authEndpoints({ apiRequest, refreshSession }: EndpointClient) {
  return {
    healthz: () => apiRequest<HealthStatus>('/healthz', get(), NO_REFRESH),

    checkUsername: (username: string) =>
      apiRequest<UsernameCheck>(
        withQuery('/api/v1/auth/check-username', { username }),
        get(),
        NO_REFRESH,
      ),

    register: (form: RegistrationForm) =>
      apiRequest<RegistrationAnswer>(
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
      ),

    verifyEmail: (email: string, code: string) =>
      apiRequest<AuthTokens>(
        '/api/v1/auth/verify-email',
        sendJson('POST', { email, code, device_name: DEVICE_NAME, platform: DEVICE_PLATFORM }),
        NO_REFRESH,
      ),

    resendVerification: (email: string) =>
      apiRequest<MessageAnswer>(
        '/api/v1/auth/resend-verification',
        sendJson('POST', { email }),
        NO_REFRESH,
      ),

    login: (identifier: string, password: string, totpCode?: string) =>
      apiRequest<AuthTokens>(
        '/api/v1/auth/login',
        sendJson('POST', {
          identifier,
          password,
          totp_code: unlessEmpty(totpCode),
          device_name: DEVICE_NAME,
          platform: DEVICE_PLATFORM,
        }),
        NO_REFRESH,
      ),

    forgotPassword: (email: string) =>
      apiRequest<MessageAnswer>(
        '/api/v1/auth/forgot-password',
        sendJson('POST', { email }),
        NO_REFRESH,
      ),

    resetPassword: (email: string, code: string, newPassword: string) =>
      apiRequest<MessageAnswer>(
        '/api/v1/auth/reset-password',
        sendJson('POST', { email, code, new_password: newPassword }),
        NO_REFRESH,
      ),

    /** Called by the client itself when a request meets a 401. */
    refreshSession: (refreshToken: string): Promise<SessionTokens> => refreshSession(refreshToken),

    logout: () => apiRequest<void>('/api/v1/auth/logout', send('POST')),

    submitUserBanAppeal: (identifier: string, password: string, appealMessage: string) =>
      apiRequest<MessageAnswer>(
        '/api/v1/auth/ban-appeal',
        sendJson('POST', { identifier, password, appeal_message: appealMessage }),
        NO_REFRESH,
      ),

    get2faStatus: async (): Promise<TwoFactorStatus> => {
      const status = await apiRequest<TwoFactorStatus>('/api/v1/auth/2fa/status', get());
      return { ...status, method: status.method || 'none' };
    },

    setup2fa: () => apiRequest<TotpSetup>('/api/v1/auth/2fa/setup', send('POST')),

    enable2fa: (code: string) =>
      apiRequest<void>('/api/v1/auth/2fa/enable', sendJson('POST', { code })),

    sendSms2faCode: (phone: string) =>
      apiRequest<MessageAnswer>('/api/v1/auth/2fa/sms/send', sendJson('POST', { phone })),

    enableSms2fa: (code: string) =>
      apiRequest<void>('/api/v1/auth/2fa/sms/enable', sendJson('POST', { code })),

    disable2fa: () => apiRequest<void>('/api/v1/auth/2fa/disable', send('POST')),
  };
}
