// The settings actions wired to the page's single instances.

import { fetchMediaBlobUrl, getApiBase, readSavedAccounts, removeSavedAccount, setApiBase } from '../../api/client';
import { serviceEndpoints } from '../../api/endpoints';
import { downloadJson } from '../../lib/downloadJson';
import { mediaRoomEngine } from '../../media/MediaRoomEngine';
import { toneSynth } from '../../media/ToneSynth';
import { NativeBridge } from '../../native/NativeBridge';
import { clientStore } from '../../store';
import { endDeletedAccountSession, quitPageForUpdate, signOutOfPage, switchToSavedAccount } from '../session';
import { probeServiceHealth } from './audio/serviceAddress';
import type { SettingsMedia } from './audio/settingsMedia';
import { createSettingsActions } from './settingsActions';

function pageStorage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

const settingsMedia: SettingsMedia = {
  listAudioDevices: () => mediaRoomEngine.listAudioDevices(),
  // Switching the devices of a room in use fails quietly; the choice is kept for the next join.
  setAudioDevices: (inputId, outputId) => void mediaRoomEngine.setAudioDevices(inputId, outputId).catch(() => undefined),
  startMicTest: (onLevel, options) => mediaRoomEngine.startMicTest(onLevel, options),
  setPttMode: (on) => mediaRoomEngine.setPttMode(on),
};

export const settingsActions = createSettingsActions({
  api: serviceEndpoints,
  store: clientStore,
  host: { ...NativeBridge, applyUpdateAndRestart: quitPageForUpdate },
  media: settingsMedia,
  tones: toneSynth,
  savedAccounts: { read: readSavedAccounts, remove: removeSavedAccount },
  session: { signOutOfPage, switchToSavedAccount, endDeletedAccountSession },
  storage: pageStorage,
  download: (fileName, value) => downloadJson(fileName, value),
  serviceAddress: { current: getApiBase, save: setApiBase, probe: (base) => probeServiceHealth(base) },
  fetchMediaBlobUrl,
});
