// Everything the settings dialog loads when it opens, all at once and each on its own: a load that
// fails keeps its default, and answers that arrive after the dialog closed are dropped.

import { useEffect, useState } from 'preact/hooks';
import { getApiBase, readSavedAccounts, type SavedAccount } from '../../api/client';
import {
  serviceEndpoints,
  type BlockedUserRecord,
  type LinkedAccountRecord,
  type PrivacySettings,
  type ScheduledMessageRecord,
  type SessionRecord,
} from '../../api/endpoints';
import { getAutostartEnabled, getPendingUpdate, type StagedUpdateMeta } from '../../native/NativeBridge';
import type { AudioDeviceEntry } from '../../media/MediaRoomEngine';
import { settingsMedia } from './audio/settingsMedia';
import { readDeviceKeyBundle, type DeviceKeyBundle } from './privacy/deviceKeys';
import { loadOwnedCosmetics } from './profile/profileActions';
import type { OwnedCosmetic } from './profile/profileForm';

export interface TwoFactorState {
  enabled: boolean;
  method: string;
  smsPhone: string;
}

export interface SettingsData {
  /** Shown on until the host answers. */
  autostart: boolean;
  pendingUpdate: StagedUpdateMeta | null;
  devices: AudioDeviceEntry[];
  /** Null until the service answered: the switches wait for it. */
  privacy: PrivacySettings | null;
  blocks: BlockedUserRecord[];
  sessions: SessionRecord[];
  scheduled: ScheduledMessageRecord[];
  twoFactor: TwoFactorState;
  linkedAccounts: LinkedAccountRecord[];
  ownedCosmetics: OwnedCosmetic[];
  savedAccounts: SavedAccount[];
  keyBundle: DeviceKeyBundle | null;
  apiBase: string;
}

function storage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

function readSavedAccountsSafely(): SavedAccount[] {
  try {
    return readSavedAccounts();
  } catch {
    return [];
  }
}

function initialData(): SettingsData {
  return {
    autostart: true,
    pendingUpdate: null,
    devices: [],
    privacy: null,
    blocks: [],
    sessions: [],
    scheduled: [],
    twoFactor: { enabled: false, method: 'none', smsPhone: '' },
    linkedAccounts: [],
    ownedCosmetics: [],
    savedAccounts: readSavedAccountsSafely(),
    keyBundle: readDeviceKeyBundle(storage()),
    apiBase: getApiBase(),
  };
}

export type SettingsDataUpdate = <K extends keyof SettingsData>(key: K, value: SettingsData[K] | ((old: SettingsData[K]) => SettingsData[K])) => void;

export function useSettingsData(): [SettingsData, SettingsDataUpdate] {
  const [data, setData] = useState(initialData);

  const update: SettingsDataUpdate = (key, value) =>
    setData((old) => ({
      ...old,
      [key]: typeof value === 'function' ? (value as (o: SettingsData[typeof key]) => SettingsData[typeof key])(old[key]) : value,
    }));

  useEffect(() => {
    let open = true;
    const load = <K extends keyof SettingsData>(key: K, request: () => Promise<SettingsData[K]>) => {
      // Started in a microtask of its own, so a load that throws at once fails alone.
      void Promise.resolve()
        .then(request)
        .then((value) => {
          if (open) setData((old) => ({ ...old, [key]: value }));
        })
        .catch(() => undefined);
    };
    load('autostart', getAutostartEnabled);
    load('pendingUpdate', getPendingUpdate);
    load('devices', settingsMedia.listAudioDevices);
    load('privacy', serviceEndpoints.getPrivacy);
    load('blocks', serviceEndpoints.listBlocks);
    load('sessions', serviceEndpoints.listSessions);
    load('scheduled', serviceEndpoints.listScheduledMessages);
    load('twoFactor', async () => {
      const status = await serviceEndpoints.get2faStatus();
      return { enabled: status.enabled, method: status.method || 'none', smsPhone: status.sms_phone ?? '' };
    });
    load('linkedAccounts', serviceEndpoints.listLinkedAccounts);
    load('ownedCosmetics', loadOwnedCosmetics);
    return () => {
      open = false;
    };
  }, []);

  return [data, update];
}
