// What the profile tab asks of the service, with the store changes and toasts that follow.

import { failureText } from '../../../api/apiError';
import { serviceEndpoints } from '../../../api/endpoints';
import type { UserRecord } from '../../../api/records';
import { clientStore } from '../../../store';
import {
  equipToastText,
  ownedCosmetics,
  passwordChangeProblem,
  profileUpdate,
  type OwnedCosmetic,
  type ProfileFormValues,
} from './profileForm';

const store = () => clientStore.getState();

/**
 * Stores an answered user record only while the same account is still signed in: an answer that
 * arrives after an account switch belongs to the account that asked.
 */
function keepUser(askedFor: string | undefined, user: UserRecord): void {
  if (askedFor !== undefined && store().user?.id === askedFor) store().setUser(user);
}

const IMAGE_TEXTS = {
  avatar: { field: 'avatar_url', success: 'Profil fotoğrafınız güncellendi.', failure: 'Profil fotoğrafı yüklenemedi.' },
  banner: { field: 'banner_url', success: 'Profil kapak görseliniz güncellendi.', failure: 'Kapak görseli yüklenemedi.' },
} as const;

/** Uploads a picture and makes it the avatar or the banner; only that one field is changed. */
export async function uploadProfileImage(kind: keyof typeof IMAGE_TEXTS, file: File): Promise<void> {
  const texts = IMAGE_TEXTS[kind];
  const askedFor = store().user?.id;
  try {
    const uploaded = await serviceEndpoints.uploadMedia(file, file.name);
    const user = await serviceEndpoints.updateMe(
      texts.field === 'avatar_url' ? { avatar_url: uploaded.download_url } : { banner_url: uploaded.download_url },
    );
    keepUser(askedFor, user);
    store().showToast('success', texts.success);
  } catch (error) {
    store().showToast('error', failureText(error, texts.failure));
  }
}

/** Answers true when the profile was saved. */
export async function saveProfile(form: ProfileFormValues): Promise<boolean> {
  const askedFor = store().user?.id;
  try {
    keepUser(askedFor, await serviceEndpoints.updateMe(profileUpdate(form)));
    store().showToast('success', 'Profil bilgileriniz kaydedildi.');
    return true;
  } catch (error) {
    store().showToast('error', failureText(error, 'Profil güncellenemedi.'));
    return false;
  }
}

/** Answers true when the password was changed; nothing is sent when the new one is refused here. */
export async function changePassword(current: string, next: string, repeat: string): Promise<boolean> {
  const problem = passwordChangeProblem(next, repeat);
  if (problem) {
    store().showToast('error', problem);
    return false;
  }
  try {
    await serviceEndpoints.changePassword(current, next);
    store().showToast('success', 'Şifreniz başarıyla değiştirildi.');
    return true;
  } catch (error) {
    store().showToast('error', failureText(error, 'Şifre değiştirilemedi.'));
    return false;
  }
}

/** The market catalogue's owned items; the user's cosmetics go to the store on the way. */
export async function loadOwnedCosmetics(): Promise<OwnedCosmetic[]> {
  const catalog = await serviceEndpoints.getMarketCatalog();
  if (catalog.my_cosmetics) store().upsertUserCosmetics(catalog.my_cosmetics);
  return ownedCosmetics(catalog);
}

/** Puts an owned item on or takes it off; answers the owned items afterwards, or null on failure. */
export async function toggleCosmetic(item: OwnedCosmetic): Promise<OwnedCosmetic[] | null> {
  try {
    store().upsertUserCosmetics(await serviceEndpoints.equipInventoryItem(item.id, !item.equipped));
    const owned = await loadOwnedCosmetics();
    store().showToast('success', equipToastText(item));
    return owned;
  } catch (error) {
    store().showToast('error', failureText(error, 'Kozmetik güncellenemedi.'));
    return null;
  }
}
