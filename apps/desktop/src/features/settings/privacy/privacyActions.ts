// What the privacy tab does: keys, lists, the data export and the deletion of the account.

import { serviceEndpoints, type PrivacySettings } from '../../../api/endpoints';
import { downloadJson } from '../../../lib/downloadJson';
import { endDeletedAccountSession } from '../../session';
import { clientStore } from '../../../store';
import { failureText } from '../../../api/apiError';
import { createDeviceKeys, storeDeviceKeys, type DeviceKeyBundle } from './deviceKeys';
import { kvkkExportFileName } from './kvkkExport';

const store = () => clientStore.getState();

function pageStorage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

/**
 * Makes a new key bundle and publishes it; the device's bundle is replaced only once the service
 * holds the new one, so the fingerprint shown always matches what others can see. Answers the new
 * bundle, or null when nothing changed.
 */
export async function renewDeviceKeys(): Promise<DeviceKeyBundle | null> {
  try {
    const keys = await createDeviceKeys();
    await serviceEndpoints.publishE2eeKeys(keys.bundle);
    if (!storeDeviceKeys(pageStorage(), keys)) {
      store().showToast('error', 'Güvenlik anahtarı bu cihaza kaydedilemedi.');
      return null;
    }
    store().showToast('success', 'Güvenlik anahtarınız oluşturuldu ve kaydedildi.');
    return keys.bundle;
  } catch {
    store().showToast('error', 'Güvenlik anahtarı sunucuya kaydedilemedi.');
    return null;
  }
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

export const revokeSession = (sessionId: string) => removeListEntry(() => serviceEndpoints.revokeSession(sessionId));

export const cancelScheduledMessage = (messageId: string) => removeListEntry(() => serviceEndpoints.cancelScheduledMessage(messageId));

export const unblockUser = (userId: string) => removeListEntry(() => serviceEndpoints.unblockUser(userId));

export const savePrivacy = (record: PrivacySettings) => serviceEndpoints.updatePrivacy(record);

export async function exportPersonalData(): Promise<void> {
  try {
    const data = await serviceEndpoints.exportKvkkData();
    downloadJson(kvkkExportFileName(new Date()), data);
    store().showToast('success', 'Kişisel verileriniz JSON olarak indirildi.');
  } catch (error) {
    store().showToast('error', failureText(error, 'Veriler indirilemedi.'));
  }
}

/** Both texts go as typed: the service judges the password and the phrase. */
export async function deleteAccount(password: string, phrase: string): Promise<void> {
  try {
    await serviceEndpoints.deleteAccount(password, phrase);
  } catch (error) {
    store().showToast('error', failureText(error, 'Hesap silinemedi.'));
    return;
  }
  await endDeletedAccountSession();
  store().showToast('info', 'Hesabınız kalıcı olarak silindi.');
}
