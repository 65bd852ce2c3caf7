// What the settings need of the page's media-room engine: the device list, the chosen devices, the
// microphone test and push-to-talk mode. One small object, so tests can hand in their own; the page
// wiring hands in the engine's.

import type { AudioDeviceEntry } from '../../../media/MediaRoomEngine';
import type { StartMicTest } from './micTestSession';

export interface SettingsMedia {
  listAudioDevices(): Promise<AudioDeviceEntry[]>;
  setAudioDevices(inputId: string, outputId: string): void;
  startMicTest: StartMicTest;
  setPttMode(on: boolean): void;
}
