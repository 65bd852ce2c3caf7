// What the profile tab asks of the service, with the store changes and toasts that follow.

import type { ServiceEndpoints } from '../../../api/endpoints';
import type { ClientStoreApi } from '../../../store';
import {
  equipToastText,
  ownedCosmetics,
  passwordChangeProblem,
  profileUpdate,
  type OwnedCosmetic,
  type ProfileFormValues,
} from './profileForm';

export interface ProfileDeps {
  api: Pick<ServiceEndpoints, 'uploadMedia' | 'updateMe' | 'changePassword' | 'getMarketCatalog' | 'equipInventoryItem'>;
  store: ClientStoreApi;
  /** Service media as an address the page can show (fetched with the session). */
  fetchMediaBlobUrl(address: string): Promise<string>;
}

const IMAGE_TEXTS = {
  avatar: { field: 'avatar_url', success: 'Profil fotoğrafınız güncellendi.', failure: 'Profil fotoğrafı yüklenemedi.' },
  banner: { field: 'banner_url', success: 'Profil kapak görseliniz güncellendi.', failure: 'Kapak görseli yüklenemedi.' },
} as const;

export function createProfileActions({ api, store, fetchMediaBlobUrl }: ProfileDeps) {
  const state = () => store.getState();

  /** The market catalogue's owned items; the user's cosmetics go to the store on the way. */
  async function loadOwnedCosmetics(): Promise<OwnedCosmetic[]> {
    const catalog = await api.getMarketCatalog();
    if (catalog.my_cosmetics) state().upsertUserCosmetics(catalog.my_cosmetics);
    return ownedCosmetics(catalog);
  }

  return {
    loadOwnedCosmetics,
    fetchMediaBlobUrl: (address: string) => fetchMediaBlobUrl(address),

    /** Uploads a picture and makes it the avatar or the banner; only that one field is changed. */
    async uploadProfileImage(kind: keyof typeof IMAGE_TEXTS, file: File): Promise<void> {
      const texts = IMAGE_TEXTS[kind];
      try {
        const uploaded = await api.uploadMedia(file, file.name);
        const user = await api.updateMe(texts.field === 'avatar_url' ? { avatar_url: uploaded.download_url } : { banner_url: uploaded.download_url });
        state().refreshUser(user);
        state().showToast('success', texts.success);
      } catch (error) {
        state().showFailure(error, texts.failure);
      }
    },

    /** Answers true when the profile was saved. */
    async saveProfile(form: ProfileFormValues): Promise<boolean> {
      try {
        state().refreshUser(await api.updateMe(profileUpdate(form)));
        state().showToast('success', 'Profil bilgileriniz kaydedildi.');
        return true;
      } catch (error) {
        state().showFailure(error, 'Profil güncellenemedi.');
        return false;
      }
    },

    /** Answers true when the password was changed; nothing is sent when the new one is refused here. */
    async changePassword(current: string, next: string, repeat: string): Promise<boolean> {
      const problem = passwordChangeProblem(next, repeat);
      if (problem) {
        state().showToast('error', problem);
        return false;
      }
      try {
        await api.changePassword(current, next);
        state().showToast('success', 'Şifreniz başarıyla değiştirildi.');
        return true;
      } catch (error) {
        state().showFailure(error, 'Şifre değiştirilemedi.');
        return false;
      }
    },

    /** Puts an owned item on or takes it off; answers the owned items afterwards, or null on failure. */
    async toggleCosmetic(item: OwnedCosmetic): Promise<OwnedCosmetic[] | null> {
      try {
        state().upsertUserCosmetics(await api.equipInventoryItem(item.id, !item.equipped));
        const owned = await loadOwnedCosmetics();
        state().showToast('success', equipToastText(item));
        return owned;
      } catch (error) {
        state().showFailure(error, 'Kozmetik güncellenemedi.');
        return null;
      }
    },
  };
}
