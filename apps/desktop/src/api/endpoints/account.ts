// Sessions, the signed-in user's profile, privacy, keys, linked accounts and status.

import { cosmeticsRecord, userRecord } from '../records';
import { linkedAccountRecord, privacySettings, sessionRecord } from './answers';
import { decoded, decodedList, get, send, sendJson, servicePath, unlessEmpty, type EndpointClient } from './request';
import type { PrivacySettings } from './answers';
import type { E2eeKeyUpload, ProfileUpdate, RichStatusUpdate } from './types';

/** The profile form leaves out a blank display name or phone rather than erasing them. */
function profileBody(update: ProfileUpdate): ProfileUpdate {
  if ('avatar_url' in update || 'banner_url' in update) return update;
  return { ...update, display_name: unlessEmpty(update.display_name), phone: unlessEmpty(update.phone) };
}

export function accountEndpoints({ apiRequest }: EndpointClient) {
  return {
    listSessions: () => apiRequest('/api/v1/auth/sessions', get()).then(decodedList('session', sessionRecord)),

    revokeSession: async (sessionId: string) =>
      apiRequest<void>(servicePath`/api/v1/auth/sessions/${sessionId}`, send('DELETE')),

    getMe: () => apiRequest('/api/v1/users/me', get()).then(decoded('user', userRecord)),

    updateMe: (update: ProfileUpdate) =>
      apiRequest('/api/v1/users/me', sendJson('PATCH', profileBody(update))).then(decoded('user', userRecord)),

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

    getPrivacy: () => apiRequest('/api/v1/users/me/privacy', get()).then(decoded('privacy settings', privacySettings)),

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
      apiRequest('/api/v1/users/me/linked-accounts', get()).then(decodedList('linked account', linkedAccountRecord)),

    upsertLinkedAccount: (provider: string, handle: string, rankLabel: string) =>
      apiRequest<void>(
        '/api/v1/users/me/linked-accounts',
        sendJson('PUT', { provider, handle, rank_label: rankLabel }),
      ),

    updateRichStatus: (status: RichStatusUpdate) =>
      apiRequest('/api/v1/users/me/status', sendJson('PATCH', status)).then(decoded('cosmetics', cosmeticsRecord)),

    listCosmeticsDirectory: () =>
      apiRequest('/api/v1/cosmetics/directory', get()).then(decodedList('cosmetics', cosmeticsRecord)),
  };
}
