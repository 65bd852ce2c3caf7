// What the privacy tab does: keys, lists, the data export and the deletion of the account.

import type { PrivacySettings, ServiceEndpoints } from '../../../api/endpoints';
import type { ClientStoreApi } from '../../../store';
import { createDeviceKeys, readDeviceKeyBundle, storeDeviceKeys, type DeviceKeyBundle } from './deviceKeys';
import { kvkkExportFileName } from './kvkkExport';
import { PRIVACY_FAILED_TEXT, PRIVACY_SAVED_TEXT } from './privacySync';
import { passThrough } from '../../../lib/passThrough';

export interface PrivacyDeps {
  api: Pick<
    ServiceEndpoints,
    | 'getPrivacy'
    | 'updatePrivacy'
    | 'listSessions'
    | 'revokeSession'
    | 'listScheduledMessages'
    | 'cancelScheduledMessage'
    | 'listBlocks'
    | 'unblockUser'
    | 'publishE2eeKeys'
    | 'exportKvkkData'
    | 'deleteAccount'
  >;
  store: ClientStoreApi;
  /** The page's storage, where this device's keys are kept; null when the page may not use it. */
  storage(): Storage | null;
  /** Saves a value as a JSON file for the user. */
  download(fileName: string, value: unknown): void;
  session: { endDeletedAccountSession(): Promise<void> };
}

/** Runs a list row's action; answers whether the row may go. Failures are not reported. */
async function removeListEntry(action: () => Promise<unknown>): Promise<boolean> {
  try {
    await action();
    return true;
  } catch {
    return false;
  }
}

export function createPrivacyActions({ api, store, storage, download, session }: PrivacyDeps) {
  const state = () => store.getState();
  return {
    loadPrivacy: () => api.getPrivacy(),
    ...passThrough(api, ['listSessions', 'listScheduledMessages', 'listBlocks']),
    readKeyBundle: () => readDeviceKeyBundle(storage()),

    /**
     * Makes a new key bundle and publishes it; the device's bundle is replaced only once the service
     * holds the new one, so the fingerprint shown always matches what others can see. Answers the new
     * bundle, or null when nothing changed.
     */
    async renewDeviceKeys(): Promise<DeviceKeyBundle | null> {
      try {
        const keys = await createDeviceKeys();
        await api.publishE2eeKeys(keys.bundle);
        if (!storeDeviceKeys(storage(), keys)) {
          state().showToast('error', 'Güvenlik anahtarı bu cihaza kaydedilemedi.');
          return null;
        }
        state().showToast('success', 'Güvenlik anahtarınız oluşturuldu ve kaydedildi.');
        return keys.bundle;
      } catch {
        state().showToast('error', 'Güvenlik anahtarı sunucuya kaydedilemedi.');
        return null;
      }
    },

    revokeSession: (sessionId: string) => removeListEntry(() => api.revokeSession(sessionId)),
    cancelScheduledMessage: (messageId: string) => removeListEntry(() => api.cancelScheduledMessage(messageId)),
    unblockUser: (userId: string) => removeListEntry(() => api.unblockUser(userId)),

    savePrivacy: (record: PrivacySettings) => api.updatePrivacy(record),
    privacySaved: () => state().showToast('success', PRIVACY_SAVED_TEXT),
    privacyFailed: () => state().showToast('error', PRIVACY_FAILED_TEXT),

    async exportPersonalData(): Promise<void> {
      try {
        const data = await api.exportKvkkData();
        download(kvkkExportFileName(new Date()), data);
        state().showToast('success', 'Kişisel verileriniz JSON olarak indirildi.');
      } catch (error) {
        state().showFailure(error, 'Veriler indirilemedi.');
      }
    },

    /** Both texts go as typed: the service judges the password and the phrase. */
    async deleteAccount(password: string, phrase: string): Promise<void> {
      try {
        await api.deleteAccount(password, phrase);
      } catch (error) {
        state().showFailure(error, 'Hesap silinemedi.');
        return;
      }
      await session.endDeletedAccountSession();
      state().showToast('info', 'Hesabınız kalıcı olarak silindi.');
    },
  };
}
