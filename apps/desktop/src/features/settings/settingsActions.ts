// Everything the settings dialog does, joined from its tabs' actions. Every dependency is named, so
// a test hands in a fake service, a store of its own and stand-ins for the host and the media room.

import type { SavedAccount } from '../../api/client';
import type { ClientStoreApi } from '../../store';
import { createAppearanceActions, type AppearanceDeps } from './appearance/appearanceActions';
import { createAudioActions, type AudioDeps, type ServiceAddressDeps } from './audio/audioActions';
import type { SettingsMedia } from './audio/settingsMedia';
import { createExtrasActions, type ExtrasDeps, type SavedAccountList } from './extras/extrasActions';
import { createPrivacyActions, type PrivacyDeps } from './privacy/privacyActions';
import { createProfileActions, type ProfileDeps } from './profile/profileActions';

export interface SettingsDeps {
  api: ProfileDeps['api'] & ExtrasDeps['api'] & PrivacyDeps['api'];
  store: ClientStoreApi;
  host: AudioDeps['host'] & ExtrasDeps['host'];
  media: SettingsMedia;
  tones: AppearanceDeps['tones'];
  savedAccounts: SavedAccountList;
  /** Sign-out, the account switch and the end of a deleted account, as the session area does them. */
  session: {
    signOutOfPage(): Promise<void>;
    switchToSavedAccount(account: SavedAccount): Promise<unknown>;
    endDeletedAccountSession(): Promise<void>;
  };
  storage(): Storage | null;
  download(fileName: string, value: unknown): void;
  serviceAddress: ServiceAddressDeps;
  fetchMediaBlobUrl(address: string): Promise<string>;
}

export function createSettingsActions(deps: SettingsDeps) {
  return {
    /** The store these actions change; the dialog's components read the same one. */
    store: deps.store,
    ...createProfileActions(deps),
    ...createAppearanceActions(deps),
    ...createAudioActions(deps),
    ...createExtrasActions(deps),
    ...createPrivacyActions(deps),
    signOut: () => deps.session.signOutOfPage(),
    openSupport: () => deps.store.getState().setModal('support'),
  };
}

export type SettingsActions = ReturnType<typeof createSettingsActions>;
