// What the settings need of the page's media-room engine: the device list, the chosen devices, the
// microphone test and push-to-talk mode. One small object, so tests can hand in their own.

import { mediaRoomEngine, type AudioDeviceEntry } from '../../../media/MediaRoomEngine';
import type { StartMicTest } from './micTestSession';

export interface SettingsMedia {
  listAudioDevices(): Promise<AudioDeviceEntry[]>;
  setAudioDevices(inputId: string, outputId: string): void;
  startMicTest: StartMicTest;
  setPttMode(on: boolean): void;
}

export const settingsMedia: SettingsMedia = {
  listAudioDevices: () => mediaRoomEngine.listAudioDevices(),
  // Switching the devices of a room in use fails quietly; the choice is kept for the next join.
  setAudioDevices: (inputId, outputId) => void mediaRoomEngine.setAudioDevices(inputId, outputId).catch(() => undefined),
  startMicTest: (onLevel, options) => mediaRoomEngine.startMicTest(onLevel, options),
  setPttMode: (on) => mediaRoomEngine.setPttMode(on),
};
