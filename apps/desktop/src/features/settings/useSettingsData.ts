// Everything the settings dialog loads when it opens, all at once and each on its own: a load that
// fails keeps its default, and answers that arrive after the dialog closed are dropped.

import { useEffect, useState } from 'preact/hooks';
import type { SavedAccount } from '../../api/client';
import type { BlockedUserRecord, LinkedAccountRecord, PrivacySettings, ScheduledMessageRecord, SessionRecord } from '../../api/endpoints';
import type { StagedUpdateMeta } from '../../native/NativeBridge';
import type { AudioDeviceEntry } from '../../media/MediaRoomEngine';
import type { TwoFactorState } from './extras/extrasActions';
import type { DeviceKeyBundle } from './privacy/deviceKeys';
import type { OwnedCosmetic } from './profile/profileForm';
import type { SettingsActions } from './settingsActions';
import { useSettingsActions } from './settingsContext';

export type { TwoFactorState };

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

function initialData(actions: SettingsActions): SettingsData {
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
    savedAccounts: actions.readSavedAccounts(),
    keyBundle: actions.readKeyBundle(),
    apiBase: actions.currentServiceAddress(),
  };
}

export type SettingsDataUpdate = <K extends keyof SettingsData>(key: K, value: SettingsData[K] | ((old: SettingsData[K]) => SettingsData[K])) => void;

export function useSettingsData(): [SettingsData, SettingsDataUpdate] {
  const actions = useSettingsActions();
  const [data, setData] = useState(() => initialData(actions));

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
    load('autostart', actions.readAutostart);
    load('pendingUpdate', actions.readPendingUpdate);
    load('devices', actions.listAudioDevices);
    load('privacy', actions.loadPrivacy);
    load('blocks', actions.listBlocks);
    load('sessions', actions.listSessions);
    load('scheduled', actions.listScheduledMessages);
    load('twoFactor', actions.loadTwoFactor);
    load('linkedAccounts', actions.listLinkedAccounts);
    load('ownedCosmetics', actions.loadOwnedCosmetics);
    return () => {
      open = false;
    };
  }, [actions]);

  return [data, update];
}
