// Sessions, the signed-in user's profile, privacy, keys, linked accounts and status.

import type { CosmeticsRecord, UserRecord } from '../records';
import { get, send, sendJson, servicePath, unlessEmpty, type EndpointClient } from './request';
import type {
  E2eeKeyUpload,
  LinkedAccountRecord,
  PrivacySettings,
  ProfileUpdate,
  RichStatusUpdate,
  SessionRecord,
} from './types';

/** The profile form leaves out a blank display name or phone rather than erasing them. */
function profileBody(update: ProfileUpdate): ProfileUpdate {
  if ('avatar_url' in update || 'banner_url' in update) return update;
  return { ...update, display_name: unlessEmpty(update.display_name), phone: unlessEmpty(update.phone) };
}

export function accountEndpoints({ apiRequest }: EndpointClient) {
  return {
    listSessions: () => apiRequest<SessionRecord[]>('/api/v1/auth/sessions', get()),

    revokeSession: async (sessionId: string) =>
      apiRequest<void>(servicePath`/api/v1/auth/sessions/${sessionId}`, send('DELETE')),

    getMe: () => apiRequest<UserRecord>('/api/v1/users/me', get()),

    updateMe: (update: ProfileUpdate) =>
      apiRequest<UserRecord>('/api/v1/users/me', sendJson('PATCH', profileBody(update))),

    changePassword: (currentPassword: string, newPassword: string) =>
      apiRequest<void>(
        '/api/v1/users/me/change-password',
        sendJson('POST', { current_password: currentPassword, new_password: newPassword }),
      ),

    /** Both texts go as typed; the service checks the confirmation phrase. */
    deleteAccount: (password: string, confirmPhrase: string) =>
      apiRequest<void>(
        '/api/v1/account',
        sendJson('DELETE', { password, confirm_phrase: confirmPhrase }),
      ),

    getPrivacy: () => apiRequest<PrivacySettings>('/api/v1/users/me/privacy', get()),

    updatePrivacy: (settings: PrivacySettings) =>
      apiRequest<void>(
        '/api/v1/users/me/privacy',
        sendJson('PATCH', {
          direct_p2p_trusted_only: settings.direct_p2p_trusted_only,
          show_read_receipts: settings.show_read_receipts,
          show_typing_indicator: settings.show_typing_indicator,
          allow_dms_from_non_friends: settings.allow_dms_from_non_friends,
        }),
      ),

    // Only the four published fields leave the device, whatever else the caller's bundle holds.
    publishE2eeKeys: (keys: E2eeKeyUpload) =>
      apiRequest<void>(
        '/api/v1/users/me/e2ee-keys',
        sendJson('PUT', {
          identity_public_key_b64: keys.identity_public_key_b64,
          signed_prekey_public_b64: keys.signed_prekey_public_b64,
          signed_prekey_signature_b64: keys.signed_prekey_signature_b64,
          one_time_prekeys: keys.one_time_prekeys,
        }),
      ),

    listLinkedAccounts: () =>
      apiRequest<LinkedAccountRecord[]>('/api/v1/users/me/linked-accounts', get()),

    upsertLinkedAccount: (provider: string, handle: string, rankLabel: string) =>
      apiRequest<void>(
        '/api/v1/users/me/linked-accounts',
        sendJson('PUT', { provider, handle, rank_label: rankLabel }),
      ),

    updateRichStatus: (status: RichStatusUpdate) =>
      apiRequest<CosmeticsRecord>('/api/v1/users/me/status', sendJson('PATCH', status)),

    listCosmeticsDirectory: () =>
      apiRequest<CosmeticsRecord[]>('/api/v1/cosmetics/directory', get()),
  };
}
